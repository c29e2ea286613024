// Per-frame dispatch: the cost of one onFrame call among 1,000 active components, reported as
// the frame's time divided by the number of calls.

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

class Ticker : public pl::ComponentOf<Ticker> {
    PL_COMPONENT("Ticker");

  public:
    int ticks = 0;
    void onFrame() override { ++ticks; }
};

// Components without per-frame hooks cost nothing per frame.
class Idle : public pl::ComponentOf<Idle> {
    PL_COMPONENT("Idle");
};

void BM_FrameDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    pl::Engine engine;
    for (int i = 0; i < n; ++i) {
        auto& o = engine.createObject("ticker");
        o.addComponent<Ticker>();
        o.addComponent<Idle>();
    }
    engine.frame(1 / 60.f);  // first-enabled hooks out of the way
    for (auto _ : state)
        engine.frame(1 / 60.f);
    // Seconds per call: the frame time over the calls it made.
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(1000)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
