#pragma once
// Runs a scenario against a running engine: before each frame the player asks the runner for the
// next commands; waits and taps span frames. A failed expectation stops the run with the line and
// the reason.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/engine.h"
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

  private:
    bool execute(const ScenarioCommand& c);
    bool fail(const ScenarioCommand& c, const std::string& why);
    pl::GameObject* target(const std::string& spec) const;

    pl::Engine& engine_;
    Scenario scenario_;
    ScenarioHooks hooks_;
    std::unique_ptr<pl::LogCapture> capture_;
    std::size_t next_ = 0;
    Status status_ = Status::Running;
    std::string failure_;
    // Waits in progress.
    double waitUntil_ = -1;  // unscaled time
    int framesLeft_ = 0;
    bool releasePending_ = false;
    pl::Vec2 releaseAt_;
};

}  // namespace pellora
