#pragma once
// Assembles the engine, its services and the scenes, then runs the window or the headless loop.

#include "player/options.h"

namespace pellora {

// Exit status: 0 done, 1 a scenario expectation failed, 2 bad input (options, settings,
// scenario file), 3 the scenario was cut short by --frames before its end.
int runPlayer(const Options& options);

}  // namespace pellora
