#pragma once
// Passive timers: plain objects, not components. An owner keeps one as a field, points it at the
// engine's clock once (useClock) and calls Update() once per frame itself. A timer calls its
// completion action at each completion, may start its next period at once (loops), and reports
// each completion to one poller through IsComplete().

#include <functional>

namespace pl {
class Time;
}

namespace pellora {

class BaseTimer {
  public:
    virtual ~BaseTimer() = default;

    bool loops = false;                // after completing, start the next period at once
    std::function<void()> onComplete;  // called at each completion; may be empty
    bool _completed = false;           // completed and not yet collected by IsComplete()

    // Starts a new period from now (does nothing in the base).
    virtual void Reset() {}
    // Once per frame, by the owner: completes when the period is over.
    virtual void Update() = 0;

    // The clock this timer reads (the engine's time()); needed before Reset() and Update().
    void useClock(const pl::Time& clock) { clock_ = &clock; }
    bool hasClock() const { return clock_ != nullptr; }

    // The completion not yet collected, if any; collecting it clears it, so each completion is
    // reported to one caller once.
    bool IsComplete();

  protected:
    // Marks the completion, then calls onComplete if one is set.
    void FireOnComplete();
    // The clock; asserts when useClock was not called.
    const pl::Time& clock() const;

  private:
    const pl::Time* clock_ = nullptr;
};

}  // namespace pellora
