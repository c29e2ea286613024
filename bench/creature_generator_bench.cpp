// The creature generator's first-use cost: every creature's model, state machine with its pose
// clips, and sounds made from the catalogue; a creature built from the cache; and (with an
// offscreen GL context) every grid button's picture rendered.

#include <benchmark/benchmark.h>

#include "content/generator/creature_factory.h"
#include "platform/core/engine.h"
#include "platform/host/headless_host.h"
#include "platform/render/texture.h"

namespace {

const pellora::CreatureCatalogue& catalogue() {
    static const pellora::CreatureCatalogue cat = [] {
        pl::Log log;
        log.setStderr(false);
        return pellora::loadCatalogue(pellora::defaultCataloguePath(), log);
    }();
    return cat;
}

// Models, clips and sounds of all 87 creatures from a fresh factory.
void BM_GenerateAllCreatures(benchmark::State& state) {
    pl::Log log;
    log.setStderr(false);
    int triangles = 0;
    for (auto _ : state) {
        pellora::CreatureFactory f(catalogue(), log);
        triangles = 0;
        for (int i = 0; i < catalogue().size(); ++i) {
            triangles += f.blueprint(i)->triangleCount();
            benchmark::DoNotOptimize(f.controller(i));
            benchmark::DoNotOptimize(f.sounds(i).size());
        }
    }
    state.counters["triangles"] = triangles;
    state.counters["creatures"] = catalogue().size();
}
BENCHMARK(BM_GenerateAllCreatures)->Unit(benchmark::kMillisecond);

// The same as the play screen does it: the shared sounds made on worker threads meanwhile, the
// creatures' own left for their first play.
void BM_GenerateAllCreaturesPrepared(benchmark::State& state) {
    pl::Log log;
    log.setStderr(false);
    for (auto _ : state) {
        pellora::CreatureFactory f(catalogue(), log);
        f.prepareSounds(4);
        for (int i = 0; i < catalogue().size(); ++i) {
            benchmark::DoNotOptimize(f.blueprint(i));
            benchmark::DoNotOptimize(f.controller(i));
            benchmark::DoNotOptimize(f.sounds(i).size());
        }
        benchmark::DoNotOptimize(f.sharedSound("music"));
    }
}
BENCHMARK(BM_GenerateAllCreaturesPrepared)->Unit(benchmark::kMillisecond);

// Models only (what building the play screen waits for besides the sounds).
void BM_GenerateAllModels(benchmark::State& state) {
    pl::Log log;
    log.setStderr(false);
    for (auto _ : state) {
        pellora::CreatureFactory f(catalogue(), log);
        for (int i = 0; i < catalogue().size(); ++i)
            benchmark::DoNotOptimize(f.blueprint(i));
    }
}
BENCHMARK(BM_GenerateAllModels)->Unit(benchmark::kMillisecond);

// Pose clips of every state, models made beforehand.
void BM_GenerateAllClips(benchmark::State& state) {
    pl::Log log;
    log.setStderr(false);
    pellora::CreatureFactory models(catalogue(), log);
    for (auto _ : state) {
        pellora::CreatureFactory f(catalogue(), log);
        state.PauseTiming();
        std::vector<std::shared_ptr<const pellora::gen::CreatureBlueprint>> models;
        for (int i = 0; i < catalogue().size(); ++i)
            models.push_back(f.blueprint(i));
        state.ResumeTiming();
        for (const pellora::CreatureEntry& e : catalogue().creatures)
            for (const pellora::CreatureState& st : e.animator.states)
                benchmark::DoNotOptimize(f.stateClip(e.index, st));
    }
}
BENCHMARK(BM_GenerateAllClips)->Unit(benchmark::kMillisecond);

// Every creature's sounds.
void BM_GenerateAllSounds(benchmark::State& state) {
    pl::Log log;
    log.setStderr(false);
    for (auto _ : state) {
        pellora::CreatureFactory f(catalogue(), log);
        for (int i = 0; i < catalogue().size(); ++i)
            benchmark::DoNotOptimize(f.sounds(i).size());
    }
}
BENCHMARK(BM_GenerateAllSounds)->Unit(benchmark::kMillisecond);

// The shared sounds and the background music.
void BM_GenerateSharedSounds(benchmark::State& state) {
    pl::Log log;
    log.setStderr(false);
    for (auto _ : state) {
        pellora::CreatureFactory f(catalogue(), log);
        for (const std::string& name : pellora::CreatureFactory::sharedSoundNames())
            benchmark::DoNotOptimize(f.sharedSound(name));
    }
}
BENCHMARK(BM_GenerateSharedSounds)->Unit(benchmark::kMillisecond);

// One more copy of an already generated creature.
void BM_BuildCachedCreature(benchmark::State& state) {
    pl::Engine engine;
    engine.log().setStderr(false);
    pellora::CreatureFactory f(catalogue(), engine.log());
    f.build(engine, 62, nullptr);
    for (auto _ : state) {
        pl::GameObject& o = f.build(engine, 62, nullptr);
        state.PauseTiming();
        engine.destroy(o);
        engine.frame(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildCachedCreature)->Unit(benchmark::kMicrosecond);

// Every grid picture rendered through the offscreen studio (llvmpipe here).
void BM_RenderAllButtonPictures(benchmark::State& state) {
    pl::Engine engine;
    engine.log().setStderr(false);
    pl::HeadlessHost host(engine);
    host.start();
    if (!host.drawsWithGl()) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    for (auto _ : state) {
        pellora::CreatureFactory f(catalogue(), engine.log());
        for (int i = 0; i < catalogue().size(); ++i)
            f.buttonPicture(i);
        benchmark::DoNotOptimize(f.renderPendingPictures(engine));
    }
}
BENCHMARK(BM_RenderAllButtonPictures)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
