#include "scenes/sample_scene.h"

namespace pellora {

// Assembled when its subsystem lands.
void buildViewControls(pl::Engine&) {}

}  // namespace pellora
