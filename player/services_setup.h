#pragma once
// Installs the services the app runs with, for the window or for headless runs.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "player/scenario_runner.h"

namespace pellora {

struct ServiceSetup {
    bool headless = true;
    std::string dataDir;  // empty: the XDG folders
};

struct PlayerServices {
    ScenarioHooks hooks;
    // The window host answers these; headless runs leave them empty.
    std::function<bool()> quitRequested;
    std::function<float()> frameDuration;
};

PlayerServices installServices(pl::Engine& engine, const pl::Settings& settings,
                               const ServiceSetup& setup);

}  // namespace pellora
