#include "scenes/sample_scene.h"

namespace pellora {

// Assembled when its subsystem lands.
void buildPlayScreen(pl::Engine&) {}

}  // namespace pellora
