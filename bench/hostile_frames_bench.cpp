// The app's frames while its ad configuration and feed come from hostile servers on 127.0.0.1
// (a drip, an endless body, a redirect loop): the transfers run beside the frames and must
// never hold one up. Each iteration runs the app for 6 s of game time on a 60 Hz wall clock.
// Goal: the longest frame (after the first, which runs every first-enabled hook) at most 20 ms.
// The tests check what these servers do to the app; the time a frame takes is measured here.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "tests/proof/app_harness.h"
#include "tests/proof/hostile_server.h"

namespace {

void BM_FramesDuringHostileDownloads(benchmark::State& state) {
    static const char* const kModes[] = {"drip", "endless", "loop"};
    const std::string mode = kModes[state.range(0)];
    double longest = 0;
    for (auto _ : state) {
        pellora::proof::HostileServer server;
        const auto dir = pellora::proof::freshFolder("bench-hostile-" + mode);
        pellora::proof::AppOptions o;
        const std::string base = server.base() + "/" + mode;
        o.sets = {"adConfigHost=" + base, "adFeedHost=" + base};
        auto limits = std::make_unique<pl::HttpLimits>();
        limits->totalTimeoutMs = 2000;
        limits->stallSeconds = 1;
        limits->maxTextBytes = 64 << 10;
        limits->maxPictureBytes = 256 << 10;
        o.limits = std::move(limits);
        {
            pellora::proof::AppHarness app(dir, std::move(o));
            app.run(6.0, true);
            longest = std::max(longest, app.maxFrameMs());
        }
        std::filesystem::remove_all(dir);
    }
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_FramesDuringHostileDownloads)
    ->DenseRange(0, 2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
