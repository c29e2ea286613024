/*
 * Exercises tween sequences by stepping an engine 0.1 s a frame and reading back the object, the
 * log of callback frames and the number of active tweens. Several cases share one 2.5 s timeline
 * and differ in how they loop or end it; the others build small timelines of their own. Times are
 * asserted by counting frames, so changing a duration in the shared timeline shifts the numbers
 * expected by the cases that use it.
 */
#include "platform/core/log.h"
#include "tests/platform/tween/tween_fixture.h"

using namespace pl;
using pl::test::TweenFixture;

namespace {

struct Sequences : TweenFixture {
    // The base struct is initialised first, so the engine and the tween service already exist when
    // this member creates its object.
    GameObject& o = object("seq");
    std::vector<std::int64_t> calls;  // frames at which the callback ran

    // x 0→10 over [0, 1], scale 1→2 over [0, 0.5], a callback at 1.5, y 0→4 over [1.5, 2.5].
    SequenceHandle build() {
        SequenceHandle s = tweens.sequence();
        // A joined step starts together with the step appended before it, so the scale does not
        // lengthen the timeline: 1 + 0.5 + 1 gives 2.5 s.
        s.append(tweens.move(o, {10, 0, 0}, 1.0f).setEase(Ease::Linear))
            .join(tweens.scale(o, {2, 2, 2}, 0.5f).setEase(Ease::Linear))
            .appendInterval(0.5f)
            .appendCallback([this] { calls.push_back(engine.time().frameCount()); })
            .append(tweens.moveBy(o, {0, 4, 0}, 1.0f).setEase(Ease::Linear));
        return s;
    }
};

TEST_F(Sequences, StepsPlayAtTheirPlacesOnTheTimeline) {
    int completed = 0;
    SequenceHandle s = build();
    s.onComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(s.duration(), 2.5f);
    EXPECT_EQ(tweens.activeCount(), 1) << "the steps belong to the sequence";
    frames(3);
    EXPECT_NEAR(o.position().x, 3.0f, 1e-4f);
    // 0.3 s of a 0.5 s scale is 0.6 of the way from 1 to 2.
    EXPECT_NEAR(o.localScale().x, 1.6f, 1e-4f);
    frames(9);  // 1.2 s
    EXPECT_NEAR(o.position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(o.localScale().x, 2.0f, 1e-4f);
    EXPECT_EQ(o.position().y, 0.0f);
    frames(2);
    EXPECT_TRUE(calls.empty());
    frames(1);  // 1.5 s
    // Comparing the whole list checks both the frame (1.5 s / 0.1 s) and that the callback ran
    // once.
    EXPECT_EQ(calls, std::vector<std::int64_t>{15});
    frames(5);  // 2.0 s
    EXPECT_NEAR(o.position().y, 2.0f, 1e-4f);
    frames(4);
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(o.position().y, 4.0f, 1e-4f);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(Sequences, RestartLoopsRewindEveryStep) {
    int steps = 0, completed = 0;
    build().setLoops(2).onStepComplete([&] { ++steps; }).onComplete([&] { ++completed; });
    frames(28);  // 2.8 s: 0.3 s into the second loop
    EXPECT_NEAR(o.position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(o.position().y, 0.0f, 1e-4f) << "the later step was rewound to its start";
    EXPECT_NEAR(o.localScale().x, 1.6f, 1e-4f);
    EXPECT_EQ(steps, 1);
    frames(22);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completed, 1);
    // A step that added its 4 to the place where the first loop left the object would end at 8.
    EXPECT_NEAR(o.position().y, 4.0f, 1e-4f) << "a relative step starts from the same place";
}

TEST_F(Sequences, YoyoPlaysTheTimelineBackwards) {
    build().setLoops(2, LoopType::Yoyo);
    // The timeline stands at 2.5 - 0.5 = 2.0 s here, half-way through the y step.
    frames(30);  // 3.0 s: 0.5 s back from the end
    EXPECT_NEAR(o.position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(o.position().x, 10.0f, 1e-4f);
    frames(17);  // 4.7 s: 0.3 s from the start
    EXPECT_NEAR(o.position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(o.position().y, 0.0f, 1e-4f);
    frames(3);
    EXPECT_NEAR(o.position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(o.localScale().x, 1.0f, 1e-4f);
    // The way back passes the callback's place at 3.5 s without running it again.
    EXPECT_EQ(calls.size(), 1u) << "callbacks run on forward passes only";
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(Sequences, InsertPlacesAtATimeAndCanLengthenTheTimeline) {
    GameObject& other = object("other");
    SequenceHandle s = tweens.sequence();
    // The first move ends at 1 s and the inserted one runs from 2 to 3 s. The gap between them
    // stays empty, and the latest end sets the length.
    s.append(tweens.move(o, {1, 0, 0}, 1.0f))
        .insert(2.0f, tweens.move(other, {0, 0, 5}, 1.0f).setEase(Ease::Linear))
        .insertCallback(0.5f, [&] { calls.push_back(engine.time().frameCount()); });
    EXPECT_FLOAT_EQ(s.duration(), 3.0f);
    frames(20);
    EXPECT_NEAR(other.position().z, 0.0f, 1e-4f);
    EXPECT_EQ(calls, std::vector<std::int64_t>{5});
    frames(5);
    EXPECT_NEAR(other.position().z, 2.5f, 1e-4f);
}

TEST_F(Sequences, NestedDelayShiftsTheStep) {
    SequenceHandle s = tweens.sequence();
    // The delay counts towards the step's length, 0.5 + 1 = 1.5 s. After 1.0 s the move itself has
    // played for 0.5 s.
    s.append(tweens.move(o, {10, 0, 0}, 1.0f).setEase(Ease::Linear).setDelay(0.5f));
    EXPECT_FLOAT_EQ(s.duration(), 1.5f);
    frames(10);
    EXPECT_NEAR(o.position().x, 5.0f, 1e-4f);
}

// The spin-and-pulse pattern: up by 0.5 in 2 s, back in 2 s, forever.
TEST_F(Sequences, EndlessPulseReturnsToItsScaleEveryFourSeconds) {
    o.setLocalScale({2, 2, 2});
    SequenceHandle s = tweens.sequence();
    s.append(tweens.scale(o, {2.5f, 2.5f, 2.5f}, 2.0f))
        .append(tweens.scale(o, {2, 2, 2}, 2.0f))
        .setLoops(-1);
    // One turn is 40 frames. No ease is set, so the default OutQuad applies: half-way back it has
    // covered 0.75 of the way, 2.5 - 0.5 × 0.75 = 2.125. The turn ends at the scale it began with,
    // so the restart shows no jump.
    for (int turn = 0; turn < 3; ++turn) {
        frames(20);
        EXPECT_NEAR(o.localScale().x, 2.5f, 1e-4f) << turn;
        frames(10);
        EXPECT_NEAR(o.localScale().x, 2.5f - 0.5f * ease(Ease::OutQuad, 0.5f), 1e-4f) << turn;
        frames(10);
        EXPECT_NEAR(o.localScale().x, 2.0f, 1e-4f) << turn;
    }
    EXPECT_TRUE(s.isActive());
}

TEST_F(Sequences, CallbacksOnlySequenceRunsThemAllOnItsFirstStep) {
    int a = 0, b = 0, done = 0;
    // The timeline has no length, so its three loops fit into a single frame: each callback runs
    // three times, while the completion is reported once.
    tweens.sequence()
        .appendCallback([&] { ++a; })
        .appendCallback([&] { ++b; })
        .setLoops(3)
        .onComplete([&] { ++done; });
    frames(1);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(done, 1);
}

TEST_F(Sequences, RefusesTweensThatAlreadyPlayedAndStepsAfterItStarted) {
    LogCapture log(engine.log());
    engine.log().setStderr(false);
    TweenHandle running = tweens.move(o, {10, 0, 0}, 1.0f).setEase(Ease::Linear);
    SequenceHandle s = tweens.sequence();
    s.append(tweens.scale(o, {2, 2, 2}, 1.0f));
    // This frame starts s, which closes it to further steps, and carries the running tween to x =
    // 1, so that one is no longer fresh either.
    frames(1);
    GameObject& late = object("late");
    s.append(tweens.move(late, {0, 5, 0}, 1.0f));
    EXPECT_TRUE(log.has("tween: a sequence takes steps only before it first plays"));
    SequenceHandle fresh = tweens.sequence();
    fresh.append(running);
    EXPECT_TRUE(log.contains("tween: only a fresh tween"));
    frames(1);
    EXPECT_NEAR(o.position().x, 2.0f, 1e-4f) << "the refused tween plays on by itself";
    EXPECT_FALSE(fresh.isActive()) << "an empty sequence ends at once";
}

TEST_F(Sequences, EndsSilentlyWithTheObjectOfItsSteps) {
    int completed = 0;
    build().setLoops(-1).onComplete([&] { ++completed; });
    // 0.7 s lies before the callback at 1.5 s. The 40 frames after the destroy would take a
    // surviving sequence past that callback.
    frames(7);
    engine.destroy(o);
    frames(1);
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_EQ(completed, 0);
    frames(40);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Sequences, KillingANestedTweenIsRefused) {
    LogCapture log(engine.log());
    engine.log().setStderr(false);
    TweenHandle step = tweens.move(o, {10, 0, 0}, 1.0f).setEase(Ease::Linear);
    SequenceHandle s = tweens.sequence();
    s.append(step);
    // The refusal leaves the step in place, so x still reaches 5 after 0.5 s. Killing the sequence
    // with true then carries the step to its end.
    step.kill();
    EXPECT_TRUE(log.has("tween: a tween inside a sequence ends with its sequence"));
    frames(5);
    EXPECT_NEAR(o.position().x, 5.0f, 1e-4f);
    s.kill(true);
    EXPECT_NEAR(o.position().x, 10.0f, 1e-4f);
    EXPECT_FALSE(step.isActive());
}

}  // namespace
