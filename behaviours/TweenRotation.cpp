#include "behaviours/TweenRotation.h"

#include "platform/core/engine.h"
#include "platform/tween/tweens.h"

namespace pellora {

namespace {
constexpr float kTurnSeconds = 8;
constexpr float kPulseGrowth = 0.5f;
constexpr float kPulseHalfSeconds = 2;
}  // namespace

void TweenRotation::onFirstEnabled() {
    auto* tweens = engine().services().find<pl::Tweens>();
    if (!tweens) {
        log("TweenRotation: no tween service; " + gameObject().name() + " stays still");
        return;
    }
    pl::GameObject& o = gameObject();
    // 1. The spin: each loop turns on from where the last ended.
    tweens->rotateAround(o, pl::Vec3{0, 0, 1}, 360, kTurnSeconds, true)
        .setEase(pl::Ease::Linear)
        .setLoops(-1, pl::LoopType::Incremental);
    // 2. The pulse, with the library's default easing on both steps.
    const pl::Vec3 s = o.localScale();
    const pl::Vec3 grown{s.x + kPulseGrowth, s.y + kPulseGrowth, s.z + kPulseGrowth};
    tweens->sequence()
        .append(tweens->scale(o, grown, kPulseHalfSeconds))
        .append(tweens->scale(o, s, kPulseHalfSeconds))
        .setLoops(-1, pl::LoopType::Restart)
        .setTarget(o);
}

}  // namespace pellora
