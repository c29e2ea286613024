/*
 * Covers how tweens end other than by running out: their object or its scene goes away, they are
 * killed by target, by handle or all at once, or a callback kills or destroys something during a
 * step. The cases count callbacks and setter writes to show that a tween ended silently, and use
 * the active count to show that the service dropped it. Destroys are followed by at least one
 * frame before the count is read.
 */
#include "tests/platform/tween/tween_fixture.h"

using namespace pl;
using pl::test::TweenFixture;

namespace {

using Lifetime = TweenFixture;

TEST_F(Lifetime, TimeScaleZeroStandsGameTimeTweensStill) {
    GameObject& a = object("a");
    GameObject& b = object("b");
    int doneA = 0, doneB = 0;
    tweens.move(a, {10, 0, 0}, 1.0f).setEase(Ease::Linear).onComplete([&] { ++doneA; });
    tweens.move(b, {10, 0, 0}, 1.0f).setEase(Ease::Linear).setUpdate(true).onComplete([&] {
        ++doneB;
    });
    frames(3);
    // a has 0.7 s left when game time stops. The 20 frames that follow are 2 s of real time, more
    // than enough for b to finish.
    engine.time().setTimeScale(0);
    frames(20);
    EXPECT_NEAR(a.position().x, 3.0f, 1e-4f);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1) << "the unscaled tween ran on in real time";
    engine.time().setTimeScale(0.5f);
    // At half speed a frame adds 0.05 s, so 14 frames supply exactly the 0.7 s that a still needs.
    frames(14);  // 0.7 s of game time
    EXPECT_EQ(doneA, 1);
}

TEST_F(Lifetime, DestroyedTargetEndsItsTweenSilently) {
    GameObject& parent = object("parent");
    GameObject& child = engine.createObject("child", &parent);
    int completed = 0;
    TweenHandle h = tweens.move(child, {10, 0, 0}, 1.0f).onComplete([&] { ++completed; });
    // The setter counts into completed as well, so a single write would fail the test. Its 0.3 s
    // delay is still running when the parent goes, which covers a tween that has not started yet.
    tweens
        .toFloat(
            child.ref(), [] { return 0.0f; }, [&](float) { ++completed; }, 1, 0.2f)
        .setDelay(0.3f);
    frames(2);
    // Destroying the parent takes the child with it, so both tweens lose their object without
    // being named here.
    engine.destroy(parent);
    frames(1);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(tweens.activeCount(), 0);
    frames(20);
    EXPECT_EQ(completed, 0);
    h.setEase(Ease::InBack).setLoops(3);  // an ended handle is inert
    h.kill(true);
}

TEST_F(Lifetime, ValueTweenWithAnOwnerAlreadyGoneNeverRuns) {
    GameObject& o = object();
    const Ref<GameObject> owner = o.ref();
    engine.destroy(o);
    int writes = 0;
    tweens.toFloat(
        owner, [] { return 0.0f; }, [&](float) { ++writes; }, 1, 0.5f);
    // An empty owner means the tween depends on no object, unlike a reference whose object is
    // gone. Its writes count 100 and the other's count 1, so the remainder by 100 shows which of
    // the two wrote.
    tweens.toFloat(
        {}, [] { return 0.0f; }, [&](float) { writes += 100; }, 1, 0.5f);
    frames(10);
    EXPECT_EQ(writes % 100, 0) << "the dead owner's tween wrote";
    EXPECT_GT(writes, 0) << "the ownerless tween ran";
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(Lifetime, KillByTargetAndByHandle) {
    GameObject& a = object("a");
    GameObject& b = object("b");
    int completed = 0;
    tweens.move(a, {10, 0, 0}, 1.0f).onComplete([&] { ++completed; });
    tweens.scale(a, {2, 2, 2}, 1.0f).onComplete([&] { ++completed; });
    TweenHandle hb = tweens.move(b, {4, 0, 0}, 1.0f).onComplete([&] { ++completed; });
    frames(2);
    EXPECT_TRUE(tweens.isTweening(a));
    // A kill without completion leaves the callbacks uncalled and returns how many tweens it
    // ended, here the move and the scale.
    EXPECT_EQ(tweens.kill(a), 2);
    EXPECT_FALSE(tweens.isTweening(a));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.activeCount(), 1);
    // Completion happens inside the call: the position and the callback are checked before another
    // frame runs.
    hb.kill(true);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(b.position().x, 4.0f);
    EXPECT_EQ(tweens.activeCount(), 0);
    frames(20);
    EXPECT_EQ(completed, 1);
}

TEST_F(Lifetime, KillWithCompletionEndsAnEndlessTweenAtItsLoopEnd) {
    GameObject& o = object();
    int completed = 0;
    tweens.moveBy(o, {1, 0, 0}, 1.0f)
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Incremental)
        .onComplete([&] { ++completed; });
    // 2.5 s is half-way through the third loop, x = 2.5. An endless tween has no final end, so the
    // kill finishes the current loop at x = 3.
    frames(25);
    EXPECT_EQ(tweens.kill(o, true), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(o.position().x, 3.0f, 1e-4f);
}

TEST_F(Lifetime, CallbacksMayKillAndStartTweensTheirOwnIncluded) {
    GameObject& o = object();
    GameObject& p = object("p");
    int steps = 0, laterDone = 0;
    TweenHandle victim = tweens.move(p, {100, 0, 0}, 5.0f);
    // Declared before the tween is made, because the callback refers to it. The callback first
    // runs during a frame, when the handle has been assigned.
    TweenHandle self;
    self = tweens.moveBy(o, {1, 0, 0}, 0.2f).setLoops(-1).onStepComplete([&] {
        ++steps;
        // The second loop ends at 0.4 s, on frame 4. The new 0.3 s move ends on frame 7, inside
        // the ten frames run below, and the killed victim no longer writes to p.
        if (steps == 2) {
            victim.kill();
            tweens.move(p, {-1, 0, 0}, 0.3f).onComplete([&] { ++laterDone; });
            self.kill(true);  // from inside its own callback: it just ends
        }
    });
    frames(10);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(self.isActive());
    EXPECT_FALSE(victim.isActive());
    EXPECT_EQ(laterDone, 1);
    EXPECT_NEAR(p.position().x, -1.0f, 1e-5f);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(Lifetime, CallbackMayDestroyTheObjectOfLaterTweens) {
    GameObject& o = object();
    int ran = 0;
    // Both tweens are due on the first frame. The call was added first and runs first, so the move
    // must notice in the middle of that step that its object is gone.
    tweens.delayedCall(0.1f, [&] { engine.destroy(o); });
    tweens.move(o, {1, 1, 1}, 0.1f).onComplete([&] { ++ran; });
    frames(3);
    EXPECT_EQ(ran, 0) << "its object went earlier in the same step";
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(Lifetime, SoakEndlessTweensOnManyObjects) {
    std::vector<GameObject*> objs;
    for (int i = 0; i < 200; ++i) {
        GameObject& o = engine.createObject("o" + std::to_string(i));
        objs.push_back(&o);
        // Turn times run from 0.5 s to 2.49 s, which spreads the loop ends over different frames.
        tweens.rotateAround(o, {0, 1, 0}, 360, 0.5f + 0.01f * static_cast<float>(i))
            .setLoops(-1, LoopType::Incremental);
        tweens.scale(o, {2, 2, 2}, 0.3f).setLoops(-1, LoopType::Yoyo);
    }
    frames(50, 1.0f / 60.0f);
    EXPECT_EQ(tweens.activeCount(), 400);
    for (int i = 0; i < 200; i += 2)
        engine.destroy(*objs[static_cast<std::size_t>(i)]);
    frames(50, 1.0f / 60.0f);
    EXPECT_EQ(tweens.activeCount(), 200);
    tweens.killAll();
    EXPECT_EQ(tweens.activeCount(), 0);
    frames(5);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(Lifetime, ScenesLoadsEndTweensOfTheirObjects) {
    engine.registerScene("one", [](Engine& e) { e.createObject("spinner"); });
    engine.registerScene("two", [](Engine& e) { e.createObject("other"); });
    // Scene 0 is "one", the first registered. It is built within this call, so the spinner can be
    // found on the next line.
    engine.loadSceneNow(0);
    tweens.rotateAround(*engine.find("spinner"), {0, 0, 1}, 360, 8).setLoops(-1);
    frames(3);
    engine.loadScene("two");
    frames(3);  // the old scene goes, the new one is built, a frame of it
    EXPECT_EQ(tweens.activeCount(), 0);
}

}  // namespace
