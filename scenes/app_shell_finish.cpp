#include "scenes/sample_scene.h"

namespace pellora {

// Assembled when its subsystem lands.
void finishAppShell(pl::Engine&) {}

}  // namespace pellora
