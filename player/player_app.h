#pragma once
// Assembles the engine, its services and the scenes, then runs the window or the headless loop.

#include "player/options.h"

namespace pellora {

// Exit status: 0 done, 1 a scenario expectation failed, 2 bad input (options, settings,
// scenario file).
int runPlayer(const Options& options);

}  // namespace pellora
