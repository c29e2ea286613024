// Life on the play screen, added after every other builder of "SampleScene" has run: the burst
// of a collected jewel becomes a shockwave, jewels spin, the drop button's label and the coin
// bonus button blink, and the flying-creature button bobs. Each piece is found by name and
// skipped quietly when its builder has not made it.

#include "behaviours/FlipFlop.h"
#include "behaviours/FlipFlopTwo.h"
#include "behaviours/Rotation.h"
#include "behaviours/UpDownObject.h"
#include "scenes/bubbles_scene.h"
#include "scenes/play_screen_names.h"
#include "scenes/sample_scene.h"

namespace pellora {

namespace {

// Scene units of light range: from the jewel's size out over the creature around it.
constexpr float kBurstRangeStart = 1;
constexpr float kBurstRangeEnd = 10;
// 0.5 x 240: 120 degrees a second.
constexpr float kJewelSpin = 0.5f;
// A slow blink: 50 frames up and 50 down.
constexpr float kHintBlinkStep = 0.02f;
// A bob of about 20 pixels up and down every 2 seconds (100 physics steps): the offset runs
// between -A and A by A / 25 per step, and its sum swings over 25 x A.
constexpr float kBobAmplitude = 0.8f;
constexpr float kBobStep = kBobAmplitude / 25;

template <class T>
T& addOnce(pl::GameObject& o) {
    if (T* existing = o.getComponent<T>()) return *existing;
    return o.addComponent<T>();
}

void wireBurst(pl::Engine& e) {
    if (pl::GameObject* burst = e.findAny(play::kShockWaveTemplate))
        bubbles::wireShockwave(e, *burst, kBurstRangeStart, kBurstRangeEnd, true);
}

void spinJewels(pl::Engine& e) {
    if (pl::GameObject* jewel = e.findAny(play::kJewelTemplate))
        addOnce<Rotation>(*jewel).rotationsPerMinute = kJewelSpin;
}

void blinkHints(pl::Engine& e) {
    if (pl::GameObject* drop = e.findAny(play::kBirakButton))
        if (pl::GameObject* label = drop->findChild("Label"))
            addOnce<FlipFlopTwo>(*label).yanipSonmeHizi = kHintBlinkStep;
    if (pl::GameObject* bonus = e.findAny(play::kBonusCoinButton))
        addOnce<FlipFlop>(*bonus).yanipSonmeHizi = kHintBlinkStep;
}

void bobFlyingButton(pl::Engine& e) {
    if (pl::GameObject* ucan = e.findAny(play::kUcanButton)) {
        auto& bob = addOnce<UpDownObject>(*ucan);
        bob.speed = kBobStep;
        bob.PozisyonGenligi = kBobAmplitude;
    }
}

}  // namespace

void buildDecor(pl::Engine& engine) {
    wireBurst(engine);
    spinJewels(engine);
    blinkHints(engine);
    bobFlyingButton(engine);
}

}  // namespace pellora
