/*
 * Builds the first scene by running its builders in order, handing one PlayScreen from
 * buildPlayScreen to the view controls.
 */
#include "scenes/sample_scene.h"

#include "scenes/play_screen.h"

namespace pellora {

void buildSampleScene(pl::Engine& engine) {
    buildAppShell(engine);
    play::PlayScreen screen(engine, play::playCatalogue(engine));
    buildPlayScreen(screen);
    buildViewControls(screen);
    finishAppShell(engine);
    buildDecor(engine);
    buildGarageEntry(engine);
}

}  // namespace pellora
