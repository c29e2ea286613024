// The view controls of "SampleScene", wired onto the objects the play screen made (its
// PlayScreen and the root object's OyunYoneticisi): the camera-feed background and the gyroscope
// camera, the joystick, the enlarge and shrink buttons and pinch on the creatures, the ray
// switches on the controls, the photo button with its off-screen capture, and the follow view.
// A missing object stops the build (play::made).

#include "game/OyunYoneticisi.h"
#include "game/SelectPlanePlacer.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_objects.h"
#include "scenes/play_screen.h"
#include "scenes/play_screen_names.h"
#include "scenes/play_widgets.h"
#include "scenes/sample_scene.h"
#include "view/Buyut.h"
#include "view/CameraAsBackground.h"
#include "view/CameraBackgroundFrame.h"
#include "view/GyroCamera.h"
#include "view/RayKapat.h"
#include "view/VirtualJoystick.h"

namespace pellora {

namespace view_scene {

// Built in scenes/view_photo.cpp and scenes/view_follow.cpp; the follow view returns its button.
void buildPhoto(const play::PlayScreen& s);
pl::GameObject& buildFollowView(const play::PlayScreen& s);

namespace {

using namespace play;

// The camera picture behind the 3D view, fitted into a frame that turns with it.
void buildBackground(pl::Engine& e, pl::GameObject& holder) {
    if (!holder.getComponent<pl::RectTransform>()) holder.addComponent<pl::RectTransform>();
    auto& canvas = holder.addComponent<pl::Canvas>();
    canvas.drawBehind3D = true;
    canvas.sortingOrder = -1000;

    pl::RectTransform& frame = pl::createUiObject(e, "CameraFrame", holder);
    pl::RectTransform& picture = pl::createUiObject(e, "CameraImage", frame.gameObject());
    auto& image = picture.gameObject().addComponent<pl::RawImage>();
    image.raycastTarget = false;  // the picture never takes a touch meant for the world
    auto& fitter = picture.gameObject().addComponent<pl::AspectRatioFitter>();
    fitter.aspectMode = pl::AspectRatioFitter::AspectMode::EnvelopeParent;
    frame.gameObject().addComponent<CameraBackgroundFrame>().picture = &picture.gameObject();

    auto& background = holder.addComponent<CameraAsBackground>();
    background.image = &image;
    background.arf = &fitter;
}

// The stick of the game panel, following the camera's yaw.
void buildJoystick(pl::GameObject& stick, pl::GameObject& camera) {
    auto* joystick = stick.getComponent<VirtualJoystick>();
    if (!joystick) joystick = &stick.addComponent<VirtualJoystick>();
    joystick->cam = &camera;
    joystick->JoystickTur = "";  // the knob moves freely
}

// Buyut on every creature; the buttons scale the one the plane has active.
void buildScaling(pl::GameObject& bigger, pl::GameObject& smaller, pl::GameObject& plane) {
    SelectPlanePlacer* placer = plane.getComponent<SelectPlanePlacer>();
    if (placer)
        for (const auto& creature : placer->animals)
            if (creature && !creature->getComponent<Buyut>()) creature->addComponent<Buyut>();

    pl::Ref<pl::GameObject> planeRef = &plane;
    auto onActive = [planeRef](void (Buyut::*step)()) {
        return [planeRef, step] {
            auto* p = planeRef ? planeRef->getComponent<SelectPlanePlacer>() : nullptr;
            if (!p || p->aktifhayvan < 0 || p->aktifhayvan >= static_cast<int>(p->animals.size()))
                return;
            if (auto* creature = p->animals[p->aktifhayvan].get())
                if (auto* b = creature->getComponent<Buyut>()) (b->*step)();
        };
    };
    if (auto* b = bigger.getComponent<pl::Button>())
        b->onClick.addListener(onActive(&Buyut::BuyutObj));
    if (auto* b = smaller.getComponent<pl::Button>())
        b->onClick.addListener(onActive(&Buyut::KucultObj));
}

// The controls on which a touch must not send the creature to the touched spot.
void buildRaySwitches(const PlayScreen& s, pl::GameObject& followButton) {
    const OyunYoneticisi& oy = *s.oy;
    pl::GameObject* const controls[] = {oy.joystickObj.get(), oy.buyutObj.get(),
                                        oy.kucultObj.get(),   oy.takePhotoBtnObj.get(),
                                        oy.sliderObj.get(),   oy.solAcilirPanelObj.get(),
                                        s.sideMenuButton,     oy.altAcilirPanelObj.get(),
                                        s.bottomMenuButton,   oy.selectPlaceBtnObj.get(),
                                        s.backButton,         oy.ucanBtnObj.get(),
                                        &followButton};
    for (pl::GameObject* o : controls)
        if (!made(o, "control for the ray switches").getComponent<RayKapat>())
            o->addComponent<RayKapat>().selectplane = s.plane;
}

}  // namespace
}  // namespace view_scene

void buildViewControls(const play::PlayScreen& s) {
    using namespace view_scene;
    using play::made;
    pl::Engine& engine = s.engine;
    const OyunYoneticisi& oy = *s.oy;
    pl::GameObject& camera = made(s.camera, "view camera");
    camera.addComponent<GyroCamera>();
    buildBackground(engine, made(s.cameraBackground, "camera background"));

    pl::GameObject& plane = made(s.plane, "placement plane");
    buildJoystick(made(oy.joystickObj.get(), "joystick"), camera);
    buildScaling(made(oy.buyutObj.get(), "enlarge button"),
                 made(oy.kucultObj.get(), "shrink button"), plane);
    buildPhoto(s);
    pl::GameObject& follow = buildFollowView(s);
    buildRaySwitches(s, follow);
}

}  // namespace pellora
