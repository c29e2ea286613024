#pragma once
// The build list: every scene the app can load, by name and build index.

#include "platform/core/engine.h"

namespace pellora {

// Index 0 "SampleScene" (the first scene), index 1 "Garaj", then any scene a behaviour needs.
void registerBuildList(pl::Engine& engine);

}  // namespace pellora
