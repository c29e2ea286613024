// The play scene's frame logic, headless with the null renderer: the play screen with its whole
// user interface (every panel, both grids, every creature), one creature roaming with its walk
// playing, 200 jewels with the magnet on. The jewels lie beyond the magnet's reach, so every
// frame pays for the magnet test and the creature's jewel walk without any being collected (the
// scene stays the same from frame to frame). Goal: a median of at most 20 microseconds a frame.
//
// BM_PlayFrame measures the play screen alone; BM_SampleSceneFrame the same moment in the whole
// first scene, with the app shell, the view controls and the decor around it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "game/Fish2.h"
#include "game/SelectPlanePlacer.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_system.h"
#include "platform/ui/button.h"
#include "player/services_setup.h"
#include "player/settings_file.h"
#include "scenes/build_list.h"
#include "scenes/sample_scene.h"

namespace {

constexpr float kFrame = 1 / 60.0f;
constexpr int kJewels = 200;
constexpr float kJewelRing = 60;  // scene units from the plane: beyond the magnet's reach

struct PlayWorld {
    pl::Engine engine;
    std::string dataDir;
    pl::GameObject* dog = nullptr;

    explicit PlayWorld(bool wholeScene) {
        engine.log().setStderr(false);
        engine.screen().width = 1080;
        engine.screen().height = 2340;
        dataDir = (std::filesystem::temp_directory_path() / "pellora_play_frame_bench").string();
        std::filesystem::remove_all(dataDir);
        // No ad to show: nothing covers the play screen while it is measured.
        pl::Settings settings = pellora::defaultSettings();
        settings.set("adFill", "false");
        settings.set("adConfigHost", "file:" + dataDir + "/none");
        settings.set("adFeedHost", "file:" + dataDir + "/none");
        pellora::ServiceSetup setup;
        setup.headless = true;
        setup.dataDir = dataDir;
        pellora::installServices(engine, settings, setup);
        engine.addSystemService(
            std::make_unique<pl::RenderSystem>(std::make_unique<pl::NullRenderer>()));
        if (wholeScene)
            pellora::registerBuildList(engine);
        else
            engine.registerScene("PlayScreen", [](pl::Engine& e) { pellora::buildPlayScreen(e); });
        engine.loadSceneNow(0);
    }
    ~PlayWorld() {
        engine.clear();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrame);
    }
    void click(const char* name) {
        if (pl::GameObject* o = engine.findAny(name))
            if (auto* b = o->getComponent<pl::Button>()) b->onClick.invoke(engine, "bench");
    }

    // Past the launch screens, the dog opened, dropped and walking, 200 jewels, magnet on.
    bool prepare() {
        frames(300);  // the launch screens of the whole scene
        click("StartButton");
        frames(120);
        auto* placer =
            engine.findWithTag("selectPlane")->getComponent<pellora::SelectPlanePlacer>();
        placer->HayvanAc(48);
        frames(90);
        click("BirakButton");
        frames(2);
        dog = engine.findAny("Dog");
        auto* mover = dog->getComponent<pellora::Fish2>();
        mover->OtomatikHayvanHareketiniBaslat();
        for (pl::GameObject* j : engine.findAllWithTag("jewel"))
            engine.destroy(*j);
        frames(2);
        const pl::GameObject* jewel = engine.findAny("JewelTemplate");
        const pl::Vec3 centre = placer->gameObject().position();
        for (int i = 0; i < kJewels; ++i) {
            pl::GameObject& copy = engine.instantiate(*jewel);
            const float a = 6.2831853f * static_cast<float>(i) / kJewels;
            copy.setPosition(centre +
                             pl::Vec3{kJewelRing * std::cos(a), 5, kJewelRing * std::sin(a)});
            copy.setActive(true);
        }
        frames(1);
        mover->JewelDiziDoldur();
        placer->JewelMagnetAc();
        frames(60);
        const pl::Vec3 before = dog->position();
        frames(60);
        return dog->activeInHierarchy() && pl::distance(dog->position(), before) > 0.5f &&
               mover->jewelArr.size() == kJewels;
    }
};

void runFrames(benchmark::State& state, bool wholeScene) {
    PlayWorld world(wholeScene);
    if (!world.prepare()) {
        state.SkipWithError("the play scene did not reach a walking creature with 200 jewels");
        return;
    }
    for (auto _ : state)
        world.engine.frame(kFrame);
    state.counters["jewels"] = static_cast<double>(world.engine.findAllWithTag("jewel").size());
}
void BM_PlayFrame(benchmark::State& state) {
    runFrames(state, false);
}
void BM_SampleSceneFrame(benchmark::State& state) {
    runFrames(state, true);
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_SampleSceneFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
