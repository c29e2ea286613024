#pragma once
// A delayer: holds a time timer and a frame timer and forwards to the one `delayType` selects.
// Both timers exist from the start and belong to the delayer; a change of `delayType` takes
// effect at the next Update().

#include <functional>

#include "behaviours/FrameTimer.h"
#include "behaviours/Timer.h"

namespace pellora {

enum class DelayType { Time = 0, Frame = 1 };

class Delayer {
  public:
    DelayType delayType = DelayType::Time;
    Timer timer;            // used while delayType is Time
    FrameTimer frameTimer;  // used while delayType is Frame

    // Points both timers at the engine's clock.
    void useClock(const pl::Time& clock);
    // Resets both timers.
    void Reset();
    // Updates the timer that delayType selects.
    void Update();

    // The completion action (that of `timer`).
    const std::function<void()>& OnComplete() const { return timer.onComplete; }
    // Gives `action` to both timers.
    void setOnComplete(const std::function<void()>& action);
};

}  // namespace pellora
