/*
 * Runs a HeadlessHost over an Engine and checks how many frames it runs, when it waits on the
 * clock and what ends up on the screen. The fixture holds the engine and each test builds its own
 * host on top, so the host goes first and the engine last. For the pacing tests, both clock hooks
 * are replaced before the host is built, and a watched counter stands in for pending work. Time
 * then moves only by the host's waits or by the test's own hand.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"

namespace pl {
namespace {

class Headless : public ::testing::Test {
  protected:
    Headless() {
        engine.log().setStderr(false);
        engine.screen().width = 90;
        engine.screen().height = 195;
    }
    Engine engine;
};

TEST_F(Headless, RunsTheGivenFramesAtAFixedDuration) {
    HeadlessHost host(engine, {0.05f, false, 0});
    EXPECT_EQ(host.run(10), 10);
    EXPECT_EQ(engine.time().frameCount(), 10);
    // Ten frames of 0.05 s add up to 0.5 s; the tolerance is there because 0.05f is not exact and
    // the sum may round.
    EXPECT_NEAR(engine.time().time(), 0.5, 1e-4);
    EXPECT_EQ(host.renderer().name(), "null");
    EXPECT_EQ(engine.services().get<RenderSystem>().framesPresented(), 10);
}

TEST_F(Headless, StopsWhenAskedToQuit) {
    HeadlessHost host(engine, {0.02f, false, 0});
    int seen = 0;
    const int ran = host.run(-1, [&] {
        if (++seen == 4) host.requestQuit();
        return true;
    });
    // The fourth call asks to quit, and that takes hold before its frame is counted: 3, not 4.
    EXPECT_EQ(ran, 3);
    EXPECT_TRUE(host.quitRequested());
}

// A wall clock that moves only when the host waits on it, so the pacing is counted, not timed.
struct SteppedClock {
    std::chrono::steady_clock::time_point t{};
    std::vector<std::chrono::steady_clock::time_point> waits;
    // Both hooks capture this object, so it must stay in place and outlive the host that calls
    // them; the tests declare it before the host.
    void attach(HeadlessOptions& o) {
        o.now = [this] { return t; };
        o.sleepUntil = [this](std::chrono::steady_clock::time_point until) {
            waits.push_back(until);
            t = until;
        };
    }
};

TEST_F(Headless, PacesFramesToTheWallClockOnlyWhileWorkIsPending) {
    HeadlessOptions o{0.05f, false, 0};
    SteppedClock clock;
    clock.attach(o);
    HeadlessHost host(engine, o);
    std::size_t jobs = 0;
    // The watcher reads the variable by reference, so setting jobs later changes the pending count
    // without a new registration.
    engine.pendingWork().watch("jobs", [&] { return jobs; });

    host.run(5);  // nothing pending: flat out
    EXPECT_TRUE(clock.waits.empty());
    EXPECT_EQ(host.pacedFrames(), 0);

    jobs = 2;
    host.run(6);  // the first paced frame starts at once, each later one a frame duration on
    ASSERT_EQ(clock.waits.size(), 5u);
    for (std::size_t i = 1; i < clock.waits.size(); ++i)
        EXPECT_EQ(clock.waits[i] - clock.waits[i - 1],
                  std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                      std::chrono::duration<double>(0.05)));
    EXPECT_EQ(host.pacedFrames(), 6);
    EXPECT_EQ(engine.pendingWork().describe(), "jobs 2");

    jobs = 0;
    host.run(4);
    EXPECT_EQ(clock.waits.size(), 5u) << "nothing pending any more: no more waits";
    // 5 + 6 + 4 frames: pacing changes when frames run, not how many.
    EXPECT_EQ(engine.time().frameCount(), 15);
}

TEST_F(Headless, ASlowFrameIsNotCaughtUpOn) {
    HeadlessOptions o{0.05f, false, 0};
    SteppedClock clock;
    clock.attach(o);
    HeadlessHost host(engine, o);
    engine.pendingWork().watch("jobs", [] { return std::size_t{1}; });
    host.run(1);
    // The first frame starts at 0 and the clock is then pushed to 200 ms. The second finds its 50
    // ms mark long past and starts without a wait, and the third waits until 250 ms. Holding to
    // the old marks at 50 and 100 ms would give no wait at all.
    clock.t += std::chrono::milliseconds(200);  // the frame took four durations
    host.run(2);
    ASSERT_EQ(clock.waits.size(), 1u) << "the frame after the slow one starts at once";
    EXPECT_EQ(
        clock.waits[0] - (std::chrono::steady_clock::time_point{} + std::chrono::milliseconds(200)),
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(0.05)));
}

TEST_F(Headless, DrawsWithOffscreenGlWhenThereIsADevice) {
    HeadlessHost host(engine, {0.02f, true, 0});
    host.start();
    if (!host.drawsWithGl()) GTEST_SKIP() << "no EGL device";
    GameObject& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>().background = Color(0, 1, 0, 1);
    host.run(2);
    EXPECT_EQ(host.renderer().name(), "gl");
    EXPECT_EQ(host.renderer().frameWidth(), 90);
    const Picture p = host.renderer().readPixels(0, 0, 90, 195, PixelFormat::RGB);
    // The first pixel is bytes 0 to 2 in RGB order, so index 1 is the green of the camera's
    // background.
    EXPECT_EQ(p.pixels[1], 255);
    EXPECT_EQ(p.pixels[0], 0);
}

TEST(HeadlessLifetime, EngineMayOutliveTheHost) {
    Engine engine;
    engine.log().setStderr(false);
    {
        HeadlessHost host(engine, {0.02f, true, 0});
        host.run(1);
    }
    engine.frame(0.02f);  // the renderer still has its context
    SUCCEED();
}

}  // namespace
}  // namespace pl
