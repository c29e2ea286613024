#pragma once
// The app as the player builds it (player services, the build list, the first scene), headless
// with the null renderer, for the proof tests and the soak. Frames are timed one by one.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/links.h"
#include "platform/host/headless_host.h"
#include "platform/net/http_client.h"

namespace pellora {

class AppManager;
class QuelvoAdManager;

namespace proof {

struct AppOptions {
    std::vector<std::string> sets;           // setting overrides, "KEY=VALUE"
    std::unique_ptr<pl::HttpLimits> limits;  // an HTTP client with these limits instead
    // Makes the link handler instead of the recording one (given the engine's log).
    std::function<std::unique_ptr<pl::LinkOpener>(pl::Log&)> links;
    std::uint64_t seed = 1;
    // The creature factory's threads for the shared sounds (CreatureFactoryOptions); below 0:
    // as the player has it.
    int soundThreads = -1;
    bool quiet = true;  // no log on standard error
};

class AppHarness {
  public:
    // Builds the app with its data under `dir` (DIR/data, DIR/cache) and loads the first scene.
    AppHarness(const std::filesystem::path& dir, AppOptions options = {});
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    pl::Engine& engine() { return *engine_; }
    // One frame of 1/60 s of game time; returns the wall time engine.frame took, in ms.
    double frame();
    // Frames for `seconds` of game time, each started on a 60 Hz wall clock tick when `paced`.
    void run(double seconds, bool paced = true);
    // Longest frame so far, skipping the first one (every component's first-enabled hook).
    double maxFrameMs() const { return maxFrameMs_; }
    int frames() const { return frames_; }
    // The slowest frames so far as "frame N: X ms", slowest first, for failure messages.
    std::string slowFrames(int count = 5) const;

    // The application object's components (null when missing).
    AppManager* app() const;
    QuelvoAdManager* quelvo() const;
    // The HTTP client the app uses.
    pl::HttpClient& http() const;

  private:
    std::unique_ptr<pl::Engine> engine_;
    std::unique_ptr<pl::HeadlessHost> host_;
    double maxFrameMs_ = 0;
    std::vector<std::pair<double, int>> slowest_;  // (ms, frame), the slowest few
    int frames_ = 0;
};

// A fresh empty folder under the temporary folder, named after `what` and the process.
std::filesystem::path freshFolder(const std::string& what);

}  // namespace proof
}  // namespace pellora
