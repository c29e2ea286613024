// Time and frame timers, the delayer, and how each behaves while the game is paused.

#include <gtest/gtest.h>

#include "behaviours/Delayer.h"
#include "behaviours/FrameTimer.h"
#include "behaviours/Timer.h"
#include "platform/core/engine.h"

using namespace pellora;

namespace {

// Drives the timers by hand against the clock of a real engine. The timers are plain objects here:
// each is bound with useClock, and its Update runs only when a test calls it after stepping the
// engine. A frame without an Update therefore moves the clock but completes nothing. Each test
// gets its own engine, so time and frame count start afresh.
struct Clock : ::testing::Test {
    pl::Engine engine;
    int calls = 0;
    Clock() { engine.log().setStderr(false); }
    void frame(float dt) { engine.frame(dt); }
    // Leaves the engine at frame count n, and runs no frame if the count is already there.
    void framesTo(std::int64_t n, float dt = 1 / 60.0f) {
        while (engine.time().frameCount() < n)
            frame(dt);
    }
};

}  // namespace

TEST_F(Clock, TimeZeroCompletesAtTheFirstUpdateAfterReset) {
    Timer timer;
    timer.useClock(engine.time());
    timer.time = 0;
    timer.onComplete = [&] { ++calls; };
    // Moves the clock off zero first, so Reset has a start mark other than the initial one. Update
    // then follows in the same frame with nothing elapsed, which is enough for a time of 0.
    frame(0.1f);
    timer.Reset();
    timer.Update();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(timer.IsComplete());
    EXPECT_FALSE(timer.IsComplete()) << "a completion is reported to one caller once";
}

TEST_F(Clock, FrameTimerResetInFrameTenCompletesInFrameThirteen) {
    FrameTimer timer;
    timer.useClock(engine.time());
    timer.frame = 3;
    timer.onComplete = [&] { ++calls; };
    framesTo(10);
    timer.Reset();
    std::int64_t completedIn = -1;
    // Checks within a frame before stepping on, so completedIn names the frame whose Update fired:
    // 10 + 3 = 13. The limit of six rounds ends the loop if the timer never completes, leaving -1.
    for (int i = 0; i < 6 && completedIn < 0; ++i) {
        timer.Update();
        if (timer.IsComplete())
            completedIn = engine.time().frameCount();
        else
            frame(1 / 60.0f);
    }
    EXPECT_EQ(completedIn, 13);
    EXPECT_EQ(calls, 1);
}

TEST_F(Clock, RepeatingTimerUpdatedEveryThirdOfASecondDropsTheLateness) {
    Timer timer;
    timer.useClock(engine.time());
    timer.time = 1;
    timer.loops = true;
    std::vector<double> firedAt;
    timer.onComplete = [&] { firedAt.push_back(engine.time().time()); };
    timer.Reset();
    // The next period counts from the update that fired, not from the ideal mark. Firing at 1.2
    // makes the next one due at 2.2, which the update at 2.4 is first to reach; counting from 1.0
    // would have fired at 2.1.
    for (int i = 0; i < 12; ++i) {  // updates at 0.3, 0.6, ... 3.6 s
        frame(0.3f);
        timer.Update();
    }
    ASSERT_EQ(firedAt.size(), 3u);
    EXPECT_NEAR(firedAt[0], 1.2, 1e-5);
    EXPECT_NEAR(firedAt[1], 2.4, 1e-5);
    EXPECT_NEAR(firedAt[2], 3.6, 1e-5);
    EXPECT_FALSE(timer._completed) << "a looping timer starts its next period at once";
}

TEST_F(Clock, NonRepeatingTimerStaysCompleteUntilCollectedThenFiresAgainAtOnce) {
    Timer timer;
    timer.useClock(engine.time());
    timer.time = 0.5f;
    timer.onComplete = [&] { ++calls; };
    timer.Reset();
    // The mark at 0.5 s is passed by the third update, at 0.6 s. The two later updates don't call
    // the action again, because the completion is still uncollected.
    for (int i = 0; i < 5; ++i) {  // 1 s of updates: completes once and stays complete
        frame(0.2f);
        timer.Update();
    }
    EXPECT_EQ(calls, 1);
    // This call is also a step of the test: it collects the completion, without which the next
    // Update would not fire.
    EXPECT_TRUE(timer.IsComplete());
    // The start mark is unchanged, so the next update completes again at once.
    frame(0.01f);
    timer.Update();
    EXPECT_EQ(calls, 2);
    // Reset starts a new period from now.
    timer.Reset();
    EXPECT_FALSE(timer.IsComplete());
    frame(0.2f);
    timer.Update();
    EXPECT_EQ(calls, 2);
}

TEST_F(Clock, NeverResetTimerCountsFromTheStartOfTheClock) {
    Timer timer;
    timer.useClock(engine.time());
    timer.time = 0.5f;
    // Quarter seconds add up exactly in binary, so the second frame lands right on 0.5.
    frame(0.25f);
    timer.Update();
    EXPECT_FALSE(timer.IsComplete());
    frame(0.25f);
    timer.Update();
    EXPECT_TRUE(timer.IsComplete());

    FrameTimer frames;
    frames.useClock(engine.time());
    frames.frame = 4;  // the frame count is 2 now
    frames.Update();
    EXPECT_FALSE(frames.IsComplete());
    framesTo(4);
    frames.Update();
    EXPECT_TRUE(frames.IsComplete());
}

TEST_F(Clock, AtTimeScaleZeroTheTimeTimerStandsStillAndTheFrameTimerRuns) {
    Timer timer;
    timer.useClock(engine.time());
    timer.time = 0.1f;
    FrameTimer frames;
    frames.useClock(engine.time());
    frames.frame = 5;
    frame(0.1f);
    timer.Reset();
    frames.Reset();
    // Set after both resets, so the timers start from the same frame and only the frame count
    // moves on from there.
    engine.time().setTimeScale(0);
    for (int i = 0; i < 10; ++i) {
        frame(0.1f);
        timer.Update();
        frames.Update();
    }
    EXPECT_FALSE(timer.IsComplete()) << "one second of paused frames is no game time";
    EXPECT_TRUE(frames.IsComplete());
    engine.time().setTimeScale(1);
    frame(0.1f);
    timer.Update();
    EXPECT_TRUE(timer.IsComplete());
}

TEST_F(Clock, DelayerForwardsToTheSelectedTimerAndShareItsAction) {
    Delayer d;
    d.useClock(engine.time());
    d.timer.time = 1;
    d.frameTimer.frame = 2;
    int first = 0, second = 0;
    d.timer.onComplete = [&] { ++first; };
    d.setOnComplete([&] { ++second; });  // replaces the action of both timers
    ASSERT_TRUE(d.OnComplete());
    d.OnComplete()();
    EXPECT_EQ(second, 1);
    // Discounts the direct call above, so the later counts come from updates alone.
    second = 0;

    d.Reset();
    d.delayType = DelayType::Time;
    for (int i = 0; i < 3; ++i) {  // three frames: enough for the frame timer, not the time one
        frame(0.1f);
        d.Update();
    }
    EXPECT_EQ(first + second, 0);
    EXPECT_FALSE(d.frameTimer._completed) << "only the selected timer is updated";
    // Switching takes effect at the next update.
    d.delayType = DelayType::Frame;
    // The frame timer's mark dates from the Reset at frame 0, so at frame 4 its two frames are
    // long past and the first update fires. The time timer has only 0.4 s of its 1 s.
    frame(0.1f);
    d.Update();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(d.frameTimer.IsComplete());
    EXPECT_FALSE(d.timer.IsComplete());
}

TEST_F(Clock, DelayerResetRestartsBothTimers) {
    Delayer d;
    d.useClock(engine.time());
    // Moves the clock on so that fresh start marks differ from the initial zeros.
    framesTo(7);
    d.timer._completed = true;
    d.frameTimer._completed = true;
    d.Reset();
    EXPECT_FALSE(d.timer._completed);
    EXPECT_FALSE(d.frameTimer._completed);
    EXPECT_EQ(d.frameTimer._lastFrameExecuted, 7);
    EXPECT_FLOAT_EQ(d.timer._lastTimeExecuted, static_cast<float>(engine.time().time()));
    // Pins the numeric values of the enumerators, so reordering them fails here; delayType was
    // never assigned in this test.
    EXPECT_EQ(static_cast<int>(d.delayType), 0);
    EXPECT_EQ(static_cast<int>(DelayType::Frame), 1);
}
