#pragma once
// What a run reads before it starts, for the desktop's and the browser's entry alike: the
// settings (defaults, the tour's, the settings file, --set) and the scenario (--script or the
// tour). Everything that can be wrong with the input is found here, before anything is written.

#include <string>

#include "platform/core/settings.h"
#include "player/options.h"
#include "player/scenario.h"

namespace pellora {

// Fills `settings` and `scenario` from `options`; false with `error` (file and line) on bad
// input.
bool readRunInput(const Options& options, pl::Settings& settings, Scenario& scenario,
                  std::string& error);

}  // namespace pellora
