// What a preference store held by another process costs the frame that writes to it.
//   BM_PrefsFrameWhileLocked  frames of 16 ms, each writing the point total and reading it back,
//                             while another connection keeps the file's write lock; the lock is
//                             freed and the waiting writes saved between iterations.
//                             Counter longest_frame: the longest such frame's share spent in the
//                             store, in seconds. Goal: at most 20 ms.
//   prefs_locked_bench --benchmark_repetitions=5

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::milliseconds(16);
constexpr int kFramesLocked = 8;

void BM_PrefsFrameWhileLocked(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "pellora-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = folder + "/prefs.db";
    pl::Log log;
    log.setStderr(false);
    double longest = 0;
    {
        auto prefs = pl::SqlitePrefs::open(path, log);
        prefs->setInt("toplamPuan", 0);
        sqlite3* other = nullptr;
        sqlite3_open(path.c_str(), &other);
        int points = 0;
        for (auto _ : state) {
            sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE prefs SET value = value WHERE 0", nullptr,
                         nullptr, nullptr);
            for (int f = 0; f < kFramesLocked; ++f) {
                const auto start = Clock::now();
                prefs->setInt("toplamPuan", ++points);
                benchmark::DoNotOptimize(prefs->getInt("toplamPuan"));
                const auto spent = Clock::now() - start;
                longest = std::max(longest, std::chrono::duration<double>(spent).count());
                std::this_thread::sleep_until(start + kFrame);
            }
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            prefs->flush();
        }
        sqlite3_close(other);
        if (prefs->getInt("toplamPuan") != points) state.SkipWithError("a write was lost");
    }
    state.counters["longest_frame"] = longest;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PrefsFrameWhileLocked)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
