/*
 * Builds one shake and wraps it in a looping sequence; without a tween service it logs a line and
 * leaves the object where it is.
 */
#include "behaviours/TweenFly.h"

#include "platform/core/engine.h"
#include "platform/tween/tweens.h"

namespace pellora {

namespace {
constexpr float kShakeSeconds = 100;
constexpr float kShakeStrength = 5;
constexpr int kShakeVibrato = 20;
constexpr float kShakeRandomness = 5;
}  // namespace

void TweenFly::onFirstEnabled() {
    auto* tweens = engine().services().find<pl::Tweens>();
    if (!tweens) {
        log("TweenFly: no tween service; " + gameObject().name() + " stays still");
        return;
    }
    pl::GameObject& o = gameObject();
    const pl::TweenHandle shake = tweens->shakePosition(
        o, kShakeSeconds, pl::Vec3{kShakeStrength, kShakeStrength, kShakeStrength}, kShakeVibrato,
        kShakeRandomness, true);
    // Looping and target are set on the sequence, not on the shake. A loop count of -1 repeats
    // without end, and each restart brings the faded shake back to full strength.
    tweens->sequence().append(shake).setLoops(-1, pl::LoopType::Restart).setTarget(o);
}

}  // namespace pellora
