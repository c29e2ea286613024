// pellora in the browser: the page's script turns its query into the player's command line
// (scenario=URL -> --script, tour=1 -> --tour, set=K=V -> --set, seed, frames), fetches the
// scenario into the in-memory file system and mounts the saved data; this runs the same engine,
// services, scenes and scenario runner as the desktop player, in the browser's frame loop.

#include <emscripten/emscripten.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/device/gyroscope.h"
#include "platform/host/web_host.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/ui/ui_overlay.h"
#include "player/options.h"
#include "player/run_input.h"
#include "player/scenario.h"
#include "player/scenario_runner.h"
#include "player/services_setup.h"
#include "player/settings_file.h"
#include "player/tour.h"
#include "scenes/build_list.h"

namespace {

// Tells the page how the run ended (globalThis.pelloraExit) and shows the friendly page when
// WebGL 2 is missing.
// The body is JavaScript.
// clang-format off
EM_JS(void, pelloraReportExit, (int status), {
    globalThis.pelloraExit = {status : status};
    if (globalThis.pelloraOnExit) globalThis.pelloraOnExit(status);
});
// clang-format on
// The body is JavaScript.
// clang-format off
EM_JS(void, pelloraShowNoWebGl, (), {
    if (globalThis.pelloraNoWebGl) globalThis.pelloraNoWebGl();
});
// clang-format on
// The body is JavaScript.
// clang-format off
EM_JS(void, pelloraConsoleLog, (const char* line), { console.log(UTF8ToString(line)); });
// clang-format on

// Everything a run holds; lives from main() until the browser closes the page.
struct WebRun {
    std::unique_ptr<pl::Engine> engine;
    std::unique_ptr<pl::WebHost> host;
    std::unique_ptr<pellora::ScenarioRunner> runner;
    int frames = -1;
    int ran = 0;
    int status = 0;
};

WebRun* theRun = nullptr;  // the page's one run, read by pellora_stats_*

int badInput(const std::string& message) {
    std::fprintf(stderr, "pellora: %s\n", message.c_str());
    pelloraConsoleLog(("pellora: " + message).c_str());
    pelloraConsoleLog("scenario: finished with status 2");
    pelloraReportExit(2);
    return 2;
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE long pellora_stats_frames() {
    return theRun && theRun->host ? theRun->host->stats().frames : 0;
}
EMSCRIPTEN_KEEPALIVE double pellora_stats_frame_ms() {
    return theRun && theRun->host ? theRun->host->stats().meanFrameMs : 0;
}
EMSCRIPTEN_KEEPALIVE double pellora_stats_longest_frame_ms() {
    return theRun && theRun->host ? theRun->host->stats().longestFrameMs : 0;
}
EMSCRIPTEN_KEEPALIVE double pellora_stats_longest_ever_ms() {
    return theRun && theRun->host ? theRun->host->stats().longestEverMs : 0;
}
EMSCRIPTEN_KEEPALIVE long pellora_stats_longest_ever_frame() {
    return theRun && theRun->host ? theRun->host->stats().longestEverFrame : -1;
}
// The heap's top (every byte below it has been handed out at some time, so a browser keeps it
// resident) and the bytes the allocator has out now.
EMSCRIPTEN_KEEPALIVE double pellora_stats_heap_top() {
    return static_cast<double>(reinterpret_cast<std::uintptr_t>(sbrk(0)));
}
EMSCRIPTEN_KEEPALIVE double pellora_stats_heap_in_use() {
    return static_cast<double>(mallinfo().uordblks);
}
// Game seconds since the start: what the app's own timings (walks, waits) run on.
EMSCRIPTEN_KEEPALIVE double pellora_stats_time() {
    return theRun && theRun->engine ? theRun->engine->time().time() : 0;
}
}

int main(int argc, char** argv) {
    using namespace pellora;
    std::string error, help;
    auto parsed = parseOptions(argc, argv, error, help);
    if (!parsed) return badInput(error.empty() ? "bad page parameters" : error);
    const Options& options = *parsed;

    // Everything that can be wrong with the input is checked before anything is written.
    pl::Settings settings;
    Scenario scenario;
    if (!readRunInput(options, settings, scenario, error)) return badInput(error);
    const bool scripted = !options.script.empty() || !options.tour.empty();

    auto* run = new WebRun;  // the browser's loop outlives main()
    theRun = run;
    pl::EngineConfig config;
    config.seed = options.seed;
    run->engine = std::make_unique<pl::Engine>(config);
    pl::Engine& engine = *run->engine;
    // The page's console gets every line, as the desktop's standard error does.
    engine.log().setStderr(false);
    engine.log().addSink(
        [](std::string_view line) { pelloraConsoleLog(std::string(line).c_str()); });

    ServiceSetup setup;
    setup.headless = false;
    setup.scripted = scripted;
    setup.dataDir = options.dataDir;
    setup.renderer = [run]() -> pl::Renderer* {
        return run->host && run->host->glRenderer() ? run->host->glRenderer() : nullptr;
    };
    PlayerServices services = installServices(engine, settings, setup);

    pl::WebHostOptions hostOptions;
    if (scripted) hostOptions.fixedFrameDuration = 1.0f / options.fps;
    run->host = std::make_unique<pl::WebHost>(engine, hostOptions);
    run->host->setOverlaySource(pl::fillUiOverlay);
    if (!run->host->open()) {
        pelloraShowNoWebGl();
        pelloraConsoleLog("scenario: finished with status 1");
        pelloraReportExit(1);
        return 1;
    }
    if (auto* gyro = engine.services().find<pl::Gyroscope>())
        run->host->onDragTurn([gyro](float yaw, float pitch, bool byTouch) {
            // A finger steers only a phone without an orientation sensor.
            if (!byTouch || gyro->source().describe() != "device orientation")
                gyro->feedTurn(yaw, pitch);
        });

    registerBuildList(engine);
    engine.loadSceneNow(0);
    if (scripted)
        run->runner = std::make_unique<ScenarioRunner>(engine, std::move(scenario), services.hooks);
    run->frames = options.frames;

    run->host->run(
        [run]() {
            if (run->frames >= 0 && run->ran >= run->frames) return false;
            ++run->ran;
            if (!run->runner) return true;
            switch (run->runner->step()) {
                case ScenarioRunner::Status::Failed:
                    run->engine->log().write("pellora: " + run->runner->failure());
                    run->status = 1;
                    return false;
                case ScenarioRunner::Status::Finished:
                    return false;
                case ScenarioRunner::Status::Running:
                    return true;
            }
            return true;
        },
        [run]() {
            run->engine->log().write("scenario: finished with status " +
                                     std::to_string(run->status));
            pelloraReportExit(run->status);
        });
    return 0;
}
