#include "scenes/sample_scene.h"

namespace pellora {

// Assembled when its subsystem lands.
void buildDecor(pl::Engine&) {}

}  // namespace pellora
