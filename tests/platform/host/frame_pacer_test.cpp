// The window's pace on a simulated clock: each frame takes its work time, a working vsync
// stretches the present to the display's next refresh, and the pacer's sleep is slept exactly.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/host/frame_pacer.h"

namespace pl {
namespace {

struct Display {
    bool vsyncAccepted;  // the swap interval could be set
    bool vsyncHolds;     // the present really waits for the refresh
    int reportedHz;      // 0: unknown
    int realHz;          // the refresh the present waits for when vsync holds
    double workSeconds;  // one frame's work
};

struct Paced {
    double framesPerSecond;  // over the last two seconds
    bool sleeps;
};

Paced simulate(const Display& d, double seconds = 6) {
    FramePacer pacer(d.vsyncAccepted, d.reportedHz);
    double t = 0;
    std::vector<double> starts;
    while (t < seconds) {
        starts.push_back(t);
        t += d.workSeconds;
        if (d.vsyncAccepted && d.vsyncHolds) {
            const double refresh = 1.0 / d.realHz;
            t = std::ceil(t / refresh - 1e-9) * refresh;
        }
        t += pacer.afterFrame(t);
    }
    int late = 0;
    for (double s : starts)
        if (s >= seconds - 2) ++late;
    return {late / 2.0, pacer.sleeps()};
}

TEST(FramePacer, KeepsToTheDisplayOrToSixtyAFrameWhereVsyncFails) {
    const struct {
        const char* what;
        Display display;
        double fps;
        bool sleeps;
    } cases[] = {
        {"vsync at 60 Hz", {true, true, 60, 60, 0.004}, 60, false},
        {"vsync at 144 Hz", {true, true, 144, 144, 0.002}, 144, false},
        {"vsync on a display that does not say its rate", {true, true, 0, 60, 0.004}, 60, false},
        {"no swap interval", {false, false, 60, 60, 0.004}, 60, true},
        {"no swap interval, unknown rate", {false, false, 0, 60, 0.001}, 60, true},
        {"vsync accepted but not holding (~96 a second)", {true, false, 60, 60, 0.0104}, 60, true},
        {"vsync accepted, not holding, unknown rate", {true, false, 0, 60, 0.002}, 60, true},
        {"frames slower than the pace are not slowed more",
         {false, false, 60, 60, 0.025},
         40,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Paced r = simulate(c.display);
        EXPECT_NEAR(r.framesPerSecond, c.fps, 1.0);
        EXPECT_EQ(r.sleeps, c.sleeps);
    }
}

TEST(FramePacer, ALateFrameStartsTheGridAgainInsteadOfABurst) {
    FramePacer pacer(false, 60);
    double t = 0;
    t += pacer.afterFrame(t + 0.001) + 0.001;
    t += 0.5;  // a frame that took half a second
    EXPECT_EQ(pacer.afterFrame(t), 0);
    const double next = pacer.afterFrame(t + 0.001);
    EXPECT_NEAR(next, 1.0 / 60 - 0.001, 1e-9) << "one interval after the late frame";
}

}  // namespace
}  // namespace pl
