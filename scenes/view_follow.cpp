// The follow view of the play screen: a second camera chasing the creature on the plane from
// behind and above (CameraFollowController), switched on and off by a button in the game
// panel's bottom pop-up panel (which the photo button hides, so photos stay clean).

#include "game/OyunYoneticisi.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "scenes/play_screen.h"
#include "scenes/play_widgets.h"
#include "view/CameraFollowController.h"
#include "view/FollowViewSwitch.h"

namespace pellora::view_scene {

pl::GameObject& buildFollowView(const play::PlayScreen& s) {
    using namespace play;
    pl::Engine& e = s.engine;
    // Drawn after the view camera and over it, on a sky of its own.
    pl::GameObject& followObj = e.createObject("FollowCamera");
    auto& cam = followObj.addComponent<pl::Camera>();
    cam.depth = 1;
    cam.background = pl::Color(0.62f, 0.80f, 0.96f, 1);
    auto& follow = followObj.addComponent<CameraFollowController>();
    follow.offset = {0, 5, -14};  // above and behind, in the creature's own frame
    followObj.setActive(false);

    pl::GameObject& bottom = made(s.oy->altAcilirPanelObj.get(), "bottom pop-out panel");
    pl::Button& button = uiButton(e, "FollowButton", bottom, at(0, 0.5f, {110, 0}, {170, 120}),
                                  "Follow", colors::kButtonAlt);
    auto& toggle = button.gameObject().addComponent<FollowViewSwitch>();
    toggle.followCamera = &followObj;
    toggle.selectplane = s.plane;
    bindClick(button, button.gameObject(), "FollowViewSwitch.Toggle");
    return button.gameObject();
}

}  // namespace pellora::view_scene
