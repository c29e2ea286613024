/*
 * Runs one session from parsed options to an exit status. Input is read in full first. Then the
 * engine, its services and one of two hosts are built, and scene 0 is loaded. The host's loop
 * calls beforeFrame, which advances the scenario if there is one, decides whether to go on, and
 * leaves the outcome in locals it captures by reference. The engine is declared before the hosts
 * and the runner, so it outlives them.
 */
#include "player/player_app.h"

#include <cstdio>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/device/gyroscope.h"
#include "platform/host/headless_host.h"
#include "platform/host/window_host.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/ui/ui_overlay.h"
#include "player/run_input.h"
#include "player/scenario.h"
#include "player/scenario_runner.h"
#include "player/services_setup.h"
#include "player/settings_file.h"
#include "player/tour.h"
#include "scenes/build_list.h"

namespace pellora {

namespace {

int badInput(const std::string& message) {
    std::fprintf(stderr, "pellora: %s\n", message.c_str());
    return 2;
}

bool hasScreenshots(const Scenario& s) {
    for (const auto& c : s.commands)
        if (c.kind == CommandKind::Screenshot) return true;
    return false;
}

}  // namespace

int runPlayer(const Options& options) {
    // Everything that can be wrong with the input is checked before anything is written.
    pl::Settings settings;
    Scenario scenario;
    std::string error;
    if (!readRunInput(options, settings, scenario, error)) return badInput(error);
    // A tour counts as scripted because readRunInput parses it into the same scenario as a script
    // file.
    const bool scripted = !options.script.empty() || !options.tour.empty();

    pl::EngineConfig config;
    config.seed = options.seed;
    pl::Engine engine(config);
    if (!options.logFile.empty()) engine.log().openFile(options.logFile);

    const bool headless = options.headless || !options.tour.empty();
    // Each side falls back on its own: a headless run with a width of 720 and no height gets 720 x
    // 2340.
    engine.screen().width = options.screenWidth > 0 ? options.screenWidth : (headless ? 1080 : 540);
    engine.screen().height =
        options.screenHeight > 0 ? options.screenHeight : (headless ? 2340 : 1170);

    std::unique_ptr<pl::HeadlessHost> headlessHost;
    std::unique_ptr<pl::WindowHost> windowHost;
    ServiceSetup setup;
    setup.headless = headless;
    setup.dataDir = options.dataDir;
    // Captured by reference because installServices runs before the host exists. The lambda gives
    // null until then, and throughout a window run.
    setup.renderer = [&]() -> pl::Renderer* {
        if (headlessHost) return &headlessHost->renderer();
        return nullptr;
    };
    PlayerServices services = installServices(engine, settings, setup);

    if (headless) {
        pl::HeadlessOptions ho;
        ho.frameDuration = 1.0f / options.fps;
        // Drawing costs time; logic runs use the null renderer unless pictures are wanted.
        ho.useGl = !options.tour.empty() || hasScreenshots(scenario);
        headlessHost = std::make_unique<pl::HeadlessHost>(engine, ho);
        headlessHost->start();
        if (pl::GlRenderer* gl = headlessHost->glRenderer())
            gl->setOverlaySource(pl::fillUiOverlay);
    } else {
        pl::WindowOptions wo;
        if (options.screenWidth > 0) wo.width = options.screenWidth;
        if (options.screenHeight > 0) wo.height = options.screenHeight;
        windowHost = std::make_unique<pl::WindowHost>(engine, wo);
        if (!windowHost->open()) {
            std::fprintf(stderr, "pellora: cannot open a window (see the log); try --headless\n");
            return 1;
        }
        if (pl::GlRenderer* gl = windowHost->glRenderer()) gl->setOverlaySource(pl::fillUiOverlay);
        // The phone turned by hand: the host's right-drag and I / J / K / L, in degrees.
        if (auto* gyro = engine.services().find<pl::Gyroscope>())
            windowHost->onGyroDrag([gyro](float dx, float dy) { gyro->feedTurn(dx, dy); });
    }

    // The list is registered first, since the load below names its scene by index.
    registerBuildList(engine);
    engine.loadSceneNow(0);

    // Copied before the scenario is moved into the runner; the cut-short message still needs the
    // name.
    const std::string scenarioFile = scenario.file;
    std::unique_ptr<ScenarioRunner> runner;
    if (scripted)
        runner = std::make_unique<ScenarioRunner>(engine, std::move(scenario), services.hooks);

    int frames = options.frames;
    // A headless run without a scenario has nothing else to end it, so it gets 600 frames, 10
    // seconds at 60 frames per second. Elsewhere a negative value means no limit.
    if (frames < 0 && !runner && headless) frames = 600;
    int status = 0;
    int ran = 0;
    bool cutShort = false;
    auto beforeFrame = [&]() {
        // The limit is tested before the runner steps: with --frames 3 the fourth call stops the
        // run. A closing "frames 3" also needs that fourth call to become Finished, so this pair
        // counts as cut short.
        if (frames >= 0 && ran >= frames) {
            cutShort = runner && runner->status() == ScenarioRunner::Status::Running;
            return false;
        }
        ++ran;
        if (!runner) return true;
        switch (runner->step()) {
            case ScenarioRunner::Status::Failed:
                std::fprintf(stderr, "pellora: %s\n", runner->failure().c_str());
                status = 1;
                return false;
            case ScenarioRunner::Status::Finished:
                return false;
            case ScenarioRunner::Status::Running:
                return true;
        }
        return true;
    };
    if (headlessHost)
        headlessHost->run(-1, beforeFrame);
    else
        windowHost->run(beforeFrame);
    if (cutShort) {
        // The line is 0 when the last command's wait has run out but no further step has marked
        // the scenario finished; the message then omits it.
        const int line = runner->currentLine();
        std::fprintf(stderr, "pellora: %s: the scenario was cut short by --frames %d%s\n",
                     scenarioFile.c_str(), frames,
                     line > 0 ? (" at line " + std::to_string(line)).c_str() : "");
        status = 3;
    }
    return status;
}

}  // namespace pellora
