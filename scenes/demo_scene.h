#pragma once
// A small scene that shows the runtime at work until the play screen is assembled.

#include "platform/core/engine.h"

namespace pellora {

void buildDemoScene(pl::Engine& engine);

}  // namespace pellora
