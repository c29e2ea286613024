// The bubbles panel: the shoot button (held; its sound changes pitch with every bubble), the
// bubble colour buttons, the clear and burst buttons, and the close button.

#include <cmath>
#include <string>
#include <vector>

#include "behaviours/PressBindings.h"
#include "behaviours/Turret.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/bubbles_scene.h"
#include "scenes/play_widgets.h"

namespace pellora::bubbles {

namespace {

using play::at;
using play::bindClick;
using play::uiButton;
using play::uiImage;

constexpr pl::Color kBubbleColours[kColourButtonCount] = {
    {0.62f, 0.86f, 1, 0.55f},  // soap blue, the bubbles' own
    {1, 0.35f, 0.45f, 0.6f},   // pink
    {0.45f, 1, 0.5f, 0.6f},    // green
    {1, 0.85f, 0.2f, 0.6f},    // gold
};

// A short rising "blup", looped while the shoot button is held.
pl::AudioClipPtr blupClip() {
    constexpr int kRate = 22050;
    constexpr int kFrames = kRate / 4;
    std::vector<float> samples(kFrames);
    double phase = 0;
    for (int i = 0; i < kFrames; ++i) {
        const double t = static_cast<double>(i) / kFrames;
        phase += 2 * 3.14159265358979 * (420 + 520 * t) / kRate;
        const double envelope = std::sin(3.14159265358979 * t);
        samples[static_cast<std::size_t>(i)] =
            static_cast<float>(0.35 * envelope * std::sin(phase));
    }
    return pl::AudioClip::fromSamples("blup", std::move(samples), 1, kRate);
}

}  // namespace

pl::GameObject& buildBubblePanel(pl::Engine& engine, pl::GameObject& parent,
                                 const std::vector<pl::GameObject*>& hidesWhenShown) {
    pl::GameObject* turretObj = engine.findAny(kTurret);
    pl::GameObject* burst = engine.findAny(kShockwave);
    pl::GameObject& panel =
        uiImage(engine, kPanel, parent, at(0.5f, 0, {0, 400}, {1040, 520}), play::colors::kPanel)
            .gameObject();

    // Shoot, held: press and release reach the turret; the button's sound loops meanwhile.
    pl::Button& shoot = uiButton(engine, kShootButton, panel, at(0.5f, 1, {-300, -130}, {380, 200}),
                                 "Fire!", play::colors::kButton);
    pl::GameObject& shootObj = shoot.gameObject();
    auto& sound = shootObj.addComponent<pl::AudioSource>();
    sound.setClip(blupClip());
    sound.setLoop(true);
    sound.setPlayOnAwake(false);
    auto& hold = shootObj.addComponent<PressBindings>();
    hold.onPress.bindings.push_back({shootObj.ref(), "AudioSource.Play", {}, false});
    hold.onRelease.bindings.push_back({shootObj.ref(), "AudioSource.Stop", {}, false});
    if (turretObj) {
        hold.onPress.bindings.push_back({turretObj->ref(), "Turret.PressedTrue", {}, false});
        hold.onRelease.bindings.push_back({turretObj->ref(), "Turret.PressedFalse", {}, false});
        if (auto* t = turretObj->getComponent<Turret>()) t->bubbleButton = &shootObj;
    }

    // Colours: each button passes itself, and the bubbles take its picture's colour. The row
    // lies between the shoot button and the close control, clear of both.
    for (int i = 0; i < kColourButtonCount; ++i) {
        pl::Button& b =
            uiButton(engine, kColourButtonPrefix + std::to_string(i), panel,
                     at(0.5f, 1, {-40.0f + 125.0f * static_cast<float>(i), -130}, {110, 110}), "",
                     kBubbleColours[i]);
        if (turretObj) bindClick(b, *turretObj, "Turret.BubbleChange", b.gameObject().ref());
    }

    pl::Button& clear = uiButton(engine, kClearButton, panel, at(0.5f, 0, {-300, 120}, {380, 150}),
                                 "Clear", play::colors::kButtonAlt);
    if (turretObj) bindClick(clear, *turretObj, "Turret.DestroyAllBubbles");
    pl::Button& boom = uiButton(engine, kBurstButton, panel, at(0.5f, 0, {100, 120}, {300, 150}),
                                "Boom!", play::colors::kDanger);
    if (burst) bindClick(boom, *burst, "Shockwave.Patlat");

    // Close: the panel goes, what it covered comes back.
    pl::Button& close = uiButton(engine, kCloseButton, panel, at(1, 1, {-70, -60}, {100, 100}), "X",
                                 play::colors::kDanger);
    bindClick(close, panel, "GameObject.SetActive", false);
    for (pl::GameObject* o : hidesWhenShown)
        bindClick(close, *o, "GameObject.SetActive", true);
    panel.setActive(false);
    return panel;
}

}  // namespace pellora::bubbles
