// The user interface of "Garaj": the back button, the six stored paint colours, the try-on
// colours that store nothing, two sticks that drive the car, a spinning star and the toggle of
// the bubbles panel.

#include <string>

#include "behaviours/TweenRotation.h"
#include "behaviours/car_colours.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_objects.h"
#include "scenes/bubbles_scene.h"
#include "scenes/garaj_scene.h"
#include "scenes/play_widgets.h"
#include "view/StickDrive.h"
#include "view/VirtualJoystick.h"

namespace pellora::garaj {

namespace {

using play::at;
using play::bindClick;
using play::uiButton;
using play::uiImage;
using play::uiText;

constexpr const char* kPaintOperations[6] = {
    "ColorChange.RenkDegistirBlack",  "ColorChange.RenkDegistirGreen",
    "ColorChange.RenkDegistirYellow", "ColorChange.RenkDegistirRed",
    "ColorChange.RenkDegistirPink",   "ColorChange.RenkDegistirWhite"};

// Colours to try on: orange, sky, violet and steel.
constexpr pl::Color kTryColours[kTryButtonCount] = {
    {1, 0.5f, 0.1f, 1}, {0.25f, 0.75f, 1, 1}, {0.55f, 0.3f, 0.85f, 1}, {0.45f, 0.5f, 0.55f, 1}};

constexpr float kSwatch = 140;
constexpr float kSwatchGap = 24;

// The x offset of swatch `i` of `n`, centred.
float swatchX(int i, int n) {
    return (static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * (kSwatch + kSwatchGap);
}

}  // namespace

pl::GameObject& buildGarajPanels(pl::Engine& e, pl::GameObject& manager) {
    pl::Canvas& canvas = pl::createCanvas(e, kCanvas);
    canvas.scaleMode = pl::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1080, 2340};
    canvas.matchWidthOrHeight = 0.5f;
    pl::GameObject& root = canvas.gameObject();

    // The top row sits below the banner band, which the application object keeps on screen
    // through scene loads.
    constexpr float kTopRow = -700;
    pl::Button& back = uiButton(e, kBackButton, root, at(0, 1, {110, kTopRow}, {180, 120}), "Back",
                                play::colors::kDanger);
    bindClick(back, manager, "StartScene.StartSampleScene");
    uiText(e, "Baslik", root, "Garage", 72, at(0.5f, 1, {0, kTopRow}, {500, 120}));

    // The stored colours.
    pl::GameObject& paint =
        uiImage(e, kPaintPanel, root, at(0.5f, 0, {0, 260}, {1040, 200}), play::colors::kPanel)
            .gameObject();
    for (int i = 0; i < 6; ++i) {
        pl::Button& b = uiButton(e, kPaintButtons[i], paint,
                                 at(0.5f, 0.5f, {swatchX(i, 6), 0}, {kSwatch, kSwatch}), "",
                                 kCarColours[static_cast<std::size_t>(i)]);
        bindClick(b, manager, kPaintOperations[i]);
    }

    // Colours to try on: the body takes the picture's colour, nothing is stored.
    pl::GameObject& tryOn =
        uiImage(e, kTryPanel, root, at(0.5f, 0, {0, 500}, {720, 190}), play::colors::kPanel)
            .gameObject();
    for (int i = 0; i < kTryButtonCount; ++i) {
        pl::Button& b =
            uiButton(e, kTryButtonPrefix + std::to_string(i), tryOn,
                     at(0.5f, 0.5f, {swatchX(i, kTryButtonCount), 0}, {kSwatch - 20, kSwatch - 20}),
                     "", kTryColours[i]);
        bindClick(b, manager, "Buttons.RenkDegistir", b.gameObject().ref());
    }

    // Two sticks to drive the car: one turns it, one drives it forward and back.
    pl::GameObject* car = e.findAny(kCar);
    pl::GameObject* cam = e.findAny("Main Camera");
    auto stick = [&](const char* name, const char* mode, float x) -> pl::GameObject& {
        pl::GameObject& bg =
            uiImage(e, name, root, at(x, 0.5f, {x < 0.5f ? 170.0f : -170.0f, -260}, {240, 240}),
                    play::colors::kPanel)
                .gameObject();
        uiImage(e, "Knob", bg, at(0.5f, 0.5f, {}, {100, 100}), play::colors::kButtonAlt);
        auto& j = bg.addComponent<VirtualJoystick>();
        j.JoystickTur = mode;
        j.cam = cam;
        return bg;
    };
    pl::GameObject& steer = stick(kSteerStick, "yatay", 0);
    pl::GameObject& drive = stick(kDriveStick, "dikey", 1);
    if (car) {
        auto& d = car->addComponent<StickDrive>();
        d.steer = &steer;
        d.drive = &drive;
        d.speed = 2;
        d.range = 1.5f;  // the car stays in the picture
    }
    // A star by the title, spinning and pulsing.
    pl::Image& star =
        uiImage(e, kStar, root, at(0.5f, 1, {-200, kTopRow}, {80, 80}), play::colors::kCoin);
    star.raycastTarget = false;
    star.gameObject().addComponent<TweenRotation>();

    // The bubbles panel takes the place of the paint panels while it is shown.
    pl::GameObject& panel = bubbles::buildBubblePanel(e, root, {&paint, &tryOn, &steer, &drive});
    pl::Button& toggle = uiButton(e, kBubblesToggle, root, at(1, 1, {-150, kTopRow}, {240, 120}),
                                  "Bubbles", play::colors::kButtonAlt);
    bindClick(toggle, panel, "GameObject.SetActive", true);
    bindClick(toggle, paint, "GameObject.SetActive", false);
    bindClick(toggle, tryOn, "GameObject.SetActive", false);
    bindClick(toggle, steer, "GameObject.SetActive", false);
    bindClick(toggle, drive, "GameObject.SetActive", false);
    return root;
}

}  // namespace pellora::garaj
