#include "player/player_app.h"

#include <cstdio>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "player/scenario.h"
#include "player/scenario_runner.h"
#include "player/services_setup.h"
#include "player/settings_file.h"
#include "scenes/build_list.h"

namespace pellora {

namespace {

int badInput(const std::string& message) {
    std::fprintf(stderr, "pellora: %s\n", message.c_str());
    return 2;
}

}  // namespace

int runPlayer(const Options& options) {
    // Everything that can be wrong with the input is checked before anything is written.
    pl::Settings settings = defaultSettings();
    std::string error;
    if (!options.settings.empty() && !applySettingsFile(options.settings, settings, error))
        return badInput(error);
    if (!applySettingOverrides(options.sets, settings, error)) return badInput(error);
    Scenario scenario;
    ScenarioError scenarioError;
    if (!options.script.empty() && !loadScenario(options.script, scenario, scenarioError))
        return badInput(scenarioError.text());

    pl::EngineConfig config;
    config.seed = options.seed;
    pl::Engine engine(config);
    if (!options.logFile.empty()) engine.log().openFile(options.logFile);

    const bool headless = options.headless || !options.tour.empty();
    engine.screen().width = options.screenWidth > 0 ? options.screenWidth : (headless ? 1080 : 540);
    engine.screen().height =
        options.screenHeight > 0 ? options.screenHeight : (headless ? 2340 : 1170);

    ServiceSetup setup;
    setup.headless = headless;
    setup.dataDir = options.dataDir;
    PlayerServices services = installServices(engine, settings, setup);

    registerBuildList(engine);
    engine.loadSceneNow(0);

    std::unique_ptr<ScenarioRunner> runner;
    if (!options.script.empty())
        runner = std::make_unique<ScenarioRunner>(engine, std::move(scenario), services.hooks);

    const float dt = 1.0f / options.fps;
    int frames = options.frames;
    if (frames < 0 && !runner) frames = headless ? 600 : -1;
    for (int n = 0; frames < 0 || n < frames; ++n) {
        if (runner) {
            auto status = runner->step();
            if (status == ScenarioRunner::Status::Failed) {
                std::fprintf(stderr, "pellora: %s\n", runner->failure().c_str());
                return 1;
            }
            if (status == ScenarioRunner::Status::Finished) break;
        }
        if (services.quitRequested && services.quitRequested()) break;
        engine.frame(services.frameDuration ? services.frameDuration() : dt);
    }
    return 0;
}

}  // namespace pellora
