/*
 * Measures the period as the present frame count minus the one stored by Reset().
 */
#include "behaviours/FrameTimer.h"

#include "platform/core/time.h"

namespace pellora {

void FrameTimer::Reset() {
    _lastFrameExecuted = static_cast<std::int32_t>(clock().frameCount());
    _completed = false;
}

void FrameTimer::Update() {
    if (_completed) return;
    const std::int32_t elapsed =
        static_cast<std::int32_t>(clock().frameCount()) - _lastFrameExecuted;
    _completed = elapsed >= frame;
    if (!_completed) return;
    // _completed is already true here, so an Update() made from inside the action returns at once;
    // the restart comes after the action.
    FireOnComplete();
    if (loops) Reset();
}

}  // namespace pellora
