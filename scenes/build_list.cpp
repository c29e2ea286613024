#include "scenes/build_list.h"

#include "scenes/demo_scene.h"
#include "scenes/sample_scene.h"

namespace pellora {

void registerBuildList(pl::Engine& engine) {
    // Until the play screen is assembled, the first scene also carries the demo spinner.
    engine.registerScene("SampleScene", [](pl::Engine& e) {
        buildSampleScene(e);
        buildDemoScene(e);
    });
}

}  // namespace pellora
