#include "scenes/sample_scene.h"

namespace pellora {

void buildSampleScene(pl::Engine& engine) {
    buildAppShell(engine);
    buildPlayScreen(engine);
    buildViewControls(engine);
    finishAppShell(engine);
    buildDecor(engine);
    buildGarageEntry(engine);
}

}  // namespace pellora
