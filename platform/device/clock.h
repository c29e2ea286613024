#pragma once
// The local clock: wall-clock time as the device shows it (for expiry times of loaded ads),
// as opposed to the game clock. A fake one lets tests move time.

#include <chrono>

namespace pl {

class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~Clock() = default;
    // The present moment.
    virtual TimePoint now() const = 0;
};

class SystemClock final : public Clock {
  public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

// Stands still until set or advanced.
class FakeClock final : public Clock {
  public:
    explicit FakeClock(TimePoint start = TimePoint{}) : now_(start) {}
    TimePoint now() const override { return now_; }
    void set(TimePoint t) { now_ = t; }
    void advance(std::chrono::system_clock::duration d) { now_ += d; }

  private:
    TimePoint now_;
};

// A moment broken down in the device's time zone.
struct LocalTime {
    int year = 0, month = 0, day = 0;  // month and day from 1
    int hour = 0, minute = 0, second = 0;
};
LocalTime toLocalTime(Clock::TimePoint t);

}  // namespace pl
