#include "behaviours/Timer.h"

#include "platform/core/time.h"

namespace pellora {

void Timer::Reset() {
    _lastTimeExecuted = static_cast<float>(clock().time());
    _completed = false;
}

void Timer::Update() {
    if (_completed) return;
    const float elapsed = static_cast<float>(clock().time()) - _lastTimeExecuted;
    _completed = elapsed >= time;
    if (!_completed) return;
    FireOnComplete();
    // The time by which this update came late is not carried over.
    if (loops) Reset();
}

}  // namespace pellora
