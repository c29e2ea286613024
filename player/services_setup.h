#pragma once
// Installs the services the app runs with, for the window or for headless runs.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "player/scenario_runner.h"

namespace pl {
class Renderer;
}

namespace pellora {

struct ServiceSetup {
    bool headless = true;
    // A script drives a run with a real host (the browser's): shown test ads close by
    // themselves, as in headless runs.
    bool scripted = false;
    std::string dataDir;  // empty: the XDG folders
    // The renderer of the host, for screenshots (set by the player once the host is open).
    std::function<pl::Renderer*()> renderer;
};

struct PlayerServices {
    ScenarioHooks hooks;
};

// Registers, in order: settings, folders, the preference store, input, user-interface events,
// physics, tweens, audio (SDL2 audio in a window, the recording device headless), HTTP. The
// host adds the renderer; the subsystems add their own services when their scenes need them.
PlayerServices installServices(pl::Engine& engine, const pl::Settings& settings,
                               const ServiceSetup& setup);

// Saves the last drawn frame as a PNG (RGB). False, with a log line, on failure.
bool saveScreenshot(pl::Engine& engine, pl::Renderer* renderer, const std::string& path);

}  // namespace pellora
