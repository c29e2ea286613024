// The view controls of "SampleScene", wired onto the play screen's placeholders (names in
// play_screen_names.h): the camera-feed background and the gyroscope camera, the joystick, the
// enlarge and shrink buttons and pinch on the creatures, the ray switches on the controls, the
// photo button with its off-screen capture, and the follow view. Objects the play screen did not
// make are stood in for here.

#include "game/SelectPlanePlacer.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_objects.h"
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

// Built in scenes/view_photo.cpp and scenes/view_follow.cpp.
void buildPhoto(pl::Engine& engine, pl::GameObject& camera, pl::GameObject& controls);
void buildFollowView(pl::Engine& engine, pl::GameObject& controls, pl::GameObject* plane);

namespace {

using namespace play;

// The view camera, or a stand-in looking ahead from the origin.
pl::GameObject& viewCamera(pl::Engine& e) {
    if (pl::GameObject* cam = e.findAny(kMainCamera)) return *cam;
    pl::GameObject& cam = e.createObject(kMainCamera);
    cam.setTag(kMainCameraTag);
    cam.addComponent<pl::Camera>();
    return cam;
}

// The panel that holds the controls: the game panel, or a canvas of our own.
pl::GameObject& controlsPanel(pl::Engine& e) {
    if (pl::GameObject* panel = e.findAny(kGamePanel)) return *panel;
    return pl::createCanvas(e, "ViewControlsCanvas").gameObject();
}

// A placeholder control, or a stand-in button under `panel`.
pl::GameObject& control(pl::Engine& e, const char* name, pl::GameObject& panel, const Place& at,
                        const char* label) {
    if (pl::GameObject* o = e.findAny(name)) return *o;
    return uiButton(e, name, panel, at, label, colors::kButtonAlt).gameObject();
}

// The camera picture behind the 3D view, fitted into a frame that turns with it.
void buildBackground(pl::Engine& e) {
    pl::GameObject* holder = e.findAny(kCameraBackground);
    if (!holder) holder = &e.createObject(kCameraBackground);
    if (!holder->getComponent<pl::RectTransform>()) holder->addComponent<pl::RectTransform>();
    auto& canvas = holder->addComponent<pl::Canvas>();
    canvas.drawBehind3D = true;
    canvas.sortingOrder = -1000;

    pl::RectTransform& frame = pl::createUiObject(e, "CameraFrame", *holder);
    pl::RectTransform& picture = pl::createUiObject(e, "CameraImage", frame.gameObject());
    auto& image = picture.gameObject().addComponent<pl::RawImage>();
    image.raycastTarget = false;  // the picture never takes a touch meant for the world
    auto& fitter = picture.gameObject().addComponent<pl::AspectRatioFitter>();
    fitter.aspectMode = pl::AspectRatioFitter::AspectMode::EnvelopeParent;
    frame.gameObject().addComponent<CameraBackgroundFrame>().picture = &picture.gameObject();

    auto& background = holder->addComponent<CameraAsBackground>();
    background.image = &image;
    background.arf = &fitter;
}

// The stick under the game panel, following the camera's yaw.
void buildJoystick(pl::Engine& e, pl::GameObject& panel, pl::GameObject& camera) {
    pl::GameObject* stick = e.findAny(kJoystick);
    if (!stick) {
        stick = &uiImage(e, kJoystick, panel, at(0, 0, {230, 560}, {300, 300}), colors::kPanel)
                     .gameObject();
        uiImage(e, kJoystickKnob, *stick, at(0.5f, 0.5f, {}, {120, 120}), colors::kButtonAlt);
    }
    auto* joystick = stick->getComponent<VirtualJoystick>();
    if (!joystick) joystick = &stick->addComponent<VirtualJoystick>();
    joystick->cam = &camera;
    joystick->JoystickTur = "";  // the knob moves freely
}

// Buyut on every creature; the buttons scale the one the plane has active.
void buildScaling(pl::Engine& e, pl::GameObject& panel, pl::GameObject* plane) {
    SelectPlanePlacer* placer = plane ? plane->getComponent<SelectPlanePlacer>() : nullptr;
    if (placer)
        for (const auto& creature : placer->animals)
            if (creature && !creature->getComponent<Buyut>()) creature->addComponent<Buyut>();

    pl::Ref<pl::GameObject> planeRef = plane;
    auto onActive = [planeRef](void (Buyut::*step)()) {
        return [planeRef, step] {
            auto* p = planeRef ? planeRef->getComponent<SelectPlanePlacer>() : nullptr;
            if (!p || p->aktifhayvan < 0 || p->aktifhayvan >= static_cast<int>(p->animals.size()))
                return;
            if (auto* creature = p->animals[p->aktifhayvan].get())
                if (auto* b = creature->getComponent<Buyut>()) (b->*step)();
        };
    };
    pl::GameObject& bigger =
        control(e, kBuyutButton, panel, at(1, 0, {-110, 700}, {130, 130}), "+");
    pl::GameObject& smaller =
        control(e, kKucultButton, panel, at(1, 0, {-110, 550}, {130, 130}), "-");
    if (auto* b = bigger.getComponent<pl::Button>())
        b->onClick.addListener(onActive(&Buyut::BuyutObj));
    if (auto* b = smaller.getComponent<pl::Button>())
        b->onClick.addListener(onActive(&Buyut::KucultObj));
}

// The controls on which a touch must not send the creature to the touched spot.
void buildRaySwitches(pl::Engine& e, pl::GameObject* plane) {
    static const char* const kControls[] = {
        kJoystick,       kBuyutButton,   kKucultButton,   kTakePhotoButton, kHeightSlider,
        kSolAcilirPanel, kSolMenuButton, kAltAcilirPanel, kAltMenuButton,   kBirakButton,
        kGeriButton,     kUcanButton,    "FollowButton"};
    for (const char* name : kControls) {
        pl::GameObject* o = e.findAny(name);
        if (!o || o->getComponent<RayKapat>()) continue;
        o->addComponent<RayKapat>().selectplane = plane;
    }
}

}  // namespace
}  // namespace view_scene

void buildViewControls(pl::Engine& engine) {
    using namespace view_scene;
    pl::GameObject& camera = viewCamera(engine);
    camera.addComponent<GyroCamera>();
    buildBackground(engine);

    pl::GameObject& panel = controlsPanel(engine);
    pl::GameObject* plane = engine.findAny(play::kSelectPlane);
    buildJoystick(engine, panel, camera);
    buildScaling(engine, panel, plane);
    buildPhoto(engine, camera, panel);
    buildFollowView(engine, panel, plane);
    buildRaySwitches(engine, plane);
}

}  // namespace pellora
