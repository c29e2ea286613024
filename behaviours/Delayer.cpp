/*
 * Hands the clock, the reset and the completion action to both timers but updates only the
 * selected one, so the other is already set up when delayType changes.
 */
#include "behaviours/Delayer.h"

namespace pellora {

void Delayer::useClock(const pl::Time& clock) {
    timer.useClock(clock);
    frameTimer.useClock(clock);
}

void Delayer::Reset() {
    timer.Reset();
    frameTimer.Reset();
}

void Delayer::Update() {
    if (delayType == DelayType::Time)
        timer.Update();
    else if (delayType == DelayType::Frame)
        frameTimer.Update();
}

void Delayer::setOnComplete(const std::function<void()>& action) {
    timer.onComplete = action;
    frameTimer.onComplete = action;
}

}  // namespace pellora
