/*
 * Registers one builder per scene name; SampleScene goes first because the order decides the build
 * index.
 */
#include "scenes/build_list.h"

#include "scenes/garaj_scene.h"
#include "scenes/sample_scene.h"

namespace pellora {

void registerBuildList(pl::Engine& engine) {
    engine.registerScene("SampleScene", [](pl::Engine& e) { buildSampleScene(e); });
    engine.registerScene(garaj::kSceneName, [](pl::Engine& e) { buildGarajScene(e); });
}

}  // namespace pellora
