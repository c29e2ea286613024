/*
 * Completion is a single flag, so several completions between two polls are reported as one.
 */
#include "behaviours/BaseTimer.h"

#include <cassert>

namespace pellora {

bool BaseTimer::IsComplete() {
    const bool was = _completed;
    _completed = false;
    return was;
}

void BaseTimer::FireOnComplete() {
    // Set before the callback, so onComplete can already collect it through IsComplete().
    _completed = true;
    if (onComplete) onComplete();
}

const pl::Time& BaseTimer::clock() const {
    assert(clock_ && "timer: call useClock(engine.time()) before Reset() or Update()");
    return *clock_;
}

}  // namespace pellora
