#pragma once
// Runs a scenario against a running engine: before each frame the player asks the runner for the
// next commands; waits and taps span frames. A failed expectation stops the run with the line and
// the reason. While it runs, the runner attaches the scenario probes (tests/support) on an object
// that lasts through scene loads; the shipped scenes carry none.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "player/log_watch.h"
#include "player/scenario.h"

namespace pl {
class Prefs;
}

namespace pellora {

// What the runner needs of the app's services; the player fills these in.
struct ScenarioHooks {
    // The centre of shown UI object `name` in screen pixels; false when none is shown.
    std::function<bool(std::string_view name, pl::Vec2& centre)> centreOf;
    // phase: 0 down, 1 move, 2 up.
    std::function<void(int id, int phase, float x, float y)> touch;
    std::function<void(std::string_view key, bool down)> key;
    // The text shown by the text widget on object `name`; empty optional when there is none.
    std::function<std::optional<std::string>(std::string_view name)> textOf;
    // Saves a screenshot of the last frame; false with a log line on failure.
    std::function<bool(const std::string& path)> screenshot;
    pl::Prefs* prefs = nullptr;
    // Seconds on a steady wall clock, for wait-for and settle; empty: std::chrono::steady_clock.
    std::function<double()> realSeconds;
};

class ScenarioRunner {
  public:
    enum class Status { Running, Finished, Failed };

    ScenarioRunner(pl::Engine& engine, Scenario scenario, ScenarioHooks hooks);
    ~ScenarioRunner();

    // Runs commands up to the next wait. Call once before every frame.
    Status step();
    Status status() const { return status_; }
    // "FILE:LINE: why", when failed.
    const std::string& failure() const { return failure_; }
    // The line of the command under way (a wait) or next to run; 0 when none is left.
    int currentLine() const;

  private:
    bool execute(const ScenarioCommand& c);
    bool fail(const ScenarioCommand& c, const std::string& why);
    pl::GameObject* target(const std::string& spec) const;
    // A wait on the wall clock (wait-for, settle): false while it goes on or once it failed.
    bool realWaitOver();
    double realNow() const;
    bool blocked() const {
        return framesLeft_ > 0 || waitUntil_ >= 0 || releasePending_ || realWait_;
    }

    pl::Engine& engine_;
    Scenario scenario_;
    ScenarioHooks hooks_;
    std::unique_ptr<LogWatch> watch_;
    int pendingGauge_ = 0;
    std::size_t next_ = 0;
    Status status_ = Status::Running;
    std::string failure_;
    // Waits in progress.
    double waitUntil_ = -1;  // unscaled time
    int framesLeft_ = 0;
    const ScenarioCommand* realWait_ = nullptr;  // wait-for or settle under way
    double realDeadline_ = 0;
    bool releasePending_ = false;
    pl::Vec2 releaseAt_;
};

}  // namespace pellora
