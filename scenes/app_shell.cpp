#include "scenes/sample_scene.h"

namespace pellora {

// Assembled when its subsystem lands.
void buildAppShell(pl::Engine&) {}

}  // namespace pellora
