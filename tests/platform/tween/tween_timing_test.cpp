/*
 * Pins down when tweens start, finish and call back, counted in whole frames, and which values
 * they hold on the way. One table runs the different kinds of tween through the same steps; the
 * cases after it look at rounding, the default ease, parents, delays, delayed calls and tweens
 * started from callbacks. Callbacks record the engine's frame count, so durations and frame times
 * must be changed together.
 */
#include <functional>

#include "tests/platform/tween/tween_fixture.h"

using namespace pl;
using pl::test::TweenFixture;

namespace {

using Timing = TweenFixture;

// One kind of tween: how to start it on an object, which number to watch, and where that number
// starts, stands half-way (linear ease) and ends.
struct Case {
    const char* name;
    std::function<TweenHandle(Tweens&, GameObject&)> start;
    std::function<float(GameObject&)> read;
    float before, half, end;
    float seconds;
};

TEST_F(Timing, EachKindReachesItsEndOnTheLastFrameAndCompletesOnce) {
    Color colour{0.2f, 0.0f, 0.4f, 1.0f};
    float number = 3;
    // The starting value is read before any frame has run. That is why moveFrom expects 8 at once:
    // it puts the object at the given place and plays back to where it stood. moveBy goes from 1
    // to 7 because the loop below sets y to 1 first.
    const Case cases[] = {
        {"move",
         [](Tweens& t, GameObject& o) {
             return t.move(o, {10, 0, 0}, 2.0f);
         },
         [](GameObject& o) { return o.position().x; }, 0, 5, 10, 2.0f},
        {"moveBy",
         [](Tweens& t, GameObject& o) {
             return t.moveBy(o, {0, 6, 0}, 1.0f);
         },
         [](GameObject& o) { return o.position().y; }, 1, 4, 7, 1.0f},
        {"moveFrom",
         [](Tweens& t, GameObject& o) {
             return t.moveFrom(o, {0, 0, 8}, 1.0f);
         },
         [](GameObject& o) { return o.position().z; }, 8, 4, 0, 1.0f},
        {"scale",
         [](Tweens& t, GameObject& o) {
             return t.scale(o, {3, 3, 3}, 1.0f);
         },
         [](GameObject& o) { return o.localScale().y; }, 1, 2, 3, 1.0f},
        {"rotate",
         [](Tweens& t, GameObject& o) {
             return t.rotate(o, {0, 90, 0}, 1.0f);
         },
         [](GameObject& o) { return o.eulerAngles().y; }, 0, 45, 90, 1.0f},
        {"rotateAround",
         [](Tweens& t, GameObject& o) {
             return t.rotateAround(o, {1, 0, 0}, 80, 1.0f);
         },
         [](GameObject& o) { return angleBetween(Quat::identity(), o.rotation()); }, 0, 40, 80,
         1.0f},
        {"toFloat",
         [&number](Tweens& t, GameObject& o) {
             return t.toFloat(
                 o.ref(), [&number] { return number; }, [&number](float v) { number = v; }, 9,
                 1.0f);
         },
         [&number](GameObject&) { return number; }, 3, 6, 9, 1.0f},
        {"toColor",
         [&colour](Tweens& t, GameObject& o) {
             return t.toColor(
                 o.ref(), [&colour] { return colour; }, [&colour](Color c) { colour = c; },
                 Color{0.2f, 1.0f, 0.4f, 1.0f}, 1.0f);
         },
         [&colour](GameObject&) { return colour.g; }, 0, 0.5f, 1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = object(c.name);
        o.setPosition({0, 1, 0});
        if (std::string(c.name) == "moveFrom") o.setPosition({0, 0, 0});
        if (std::string(c.name) == "move") o.setPosition({0, 0, 0});
        int completed = 0;
        c.start(tweens, o).setEase(Ease::Linear).onComplete([&] { ++completed; });
        EXPECT_NEAR(c.read(o), c.before, 1e-4f);
        // Adding 0.5 rounds to the nearest whole frame, so a quotient a hair below 20 is not cut
        // down to 19.
        const int total = static_cast<int>(c.seconds / 0.1f + 0.5f);
        frames(total / 2);
        EXPECT_NEAR(c.read(o), c.half, 1e-3f);
        // For move this stops after 19 of 20 frames, where a completion would be early. The next
        // frame must bring it, and three more must not repeat it.
        frames(total / 2 - 1);
        EXPECT_EQ(completed, 0) << "one frame early";
        frames(1);
        EXPECT_EQ(completed, 1);
        EXPECT_NEAR(c.read(o), c.end, 1e-4f);
        frames(3);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(tweens.activeCount(), 0);
    }
}

// 3 × 0.1f sums to a hair below 0.3f: the tween must still end on the third frame.
TEST_F(Timing, EndsOnTheFrameThatReachesItsDurationDespiteRounding) {
    GameObject& o = object();
    std::int64_t doneAt = -1;
    tweens.move(o, {1, 0, 0}, 0.3f).onComplete([&] { doneAt = engine.time().frameCount(); });
    frames(3);
    EXPECT_EQ(doneAt, 3);
    // Compared without a tolerance: the last frame must leave the object on the target itself.
    EXPECT_EQ(o.position().x, 1.0f);
}

TEST_F(Timing, DefaultEaseIsOutQuad) {
    GameObject& o = object();
    tweens.move(o, {10, 0, 0}, 1.0f);
    frames(5);
    // OutQuad has covered 1 - 0.5² = 0.75 of the way at half time; a linear ease would stand at 5.
    EXPECT_NEAR(o.position().x, 7.5f, 1e-4f);
}

TEST_F(Timing, LocalMovesFollowTheParent) {
    GameObject& parent = object("parent");
    parent.setPosition({100, 0, 0});
    GameObject& child = engine.createObject("child", &parent);
    tweens.moveLocal(child, {4, 0, 0}, 1.0f).setEase(Ease::Linear);
    frames(5);
    EXPECT_NEAR(child.localPosition().x, 2.0f, 1e-4f);
    // The parent's 100 is added to the local 2, so the tween drives the local position and the
    // world position follows.
    EXPECT_NEAR(child.position().x, 102.0f, 1e-3f);
    frames(5);
    EXPECT_NEAR(child.position().x, 104.0f, 1e-3f);
}

TEST_F(Timing, AlphaTweenKeepsTheColourItReadsEachStep) {
    Color c{1, 0, 0, 1};
    GameObject& o = object();
    tweens
        .toAlpha(
            o.ref(), [&] { return c; }, [&](Color v) { c = v; }, 0.0f, 1.0f)
        .setEase(Ease::Linear);
    frames(5);
    // Had the tween kept the colour it read at the start, its next write would set green back to
    // 0. It reads the colour again at each step and replaces the alpha.
    c.g = 0.5f;  // someone else changes the colour meanwhile
    frames(5);
    EXPECT_FLOAT_EQ(c.a, 0.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.5f);
}

TEST_F(Timing, DelayWaitsAndReadsTheStartWhenItEnds) {
    GameObject& o = object();
    int completed = 0;
    tweens.move(o, {10, 0, 0}, 1.0f).setEase(Ease::Linear).setDelay(0.5f).onComplete([&] {
        ++completed;
    });
    frames(4);
    EXPECT_EQ(o.position().x, 0.0f);
    o.setPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    frames(5);                 // 0.9 s: 0.4 s played
    // 4 + 0.4 × (10 - 4) = 6.4. A start read when the tween was created would give 4.0.
    EXPECT_NEAR(o.position().x, 6.4f, 1e-4f);
    frames(5);
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(o.position().x, 10.0f, 1e-5f);
}

TEST_F(Timing, TweenStartedFromACallbackBeginsOnTheNextFrame) {
    GameObject& o = object();
    std::vector<std::int64_t> done;
    // The first move ends on frame 5, and the one started there plays its five frames from 6 to
    // 10. Had it also been advanced on frame 5, it would end on frame 9.
    tweens.move(o, {1, 0, 0}, 0.5f).onComplete([&] {
        done.push_back(engine.time().frameCount());
        tweens.move(o, {2, 0, 0}, 0.5f).onComplete([&] {
            done.push_back(engine.time().frameCount());
        });
    });
    frames(12);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0], 5);
    EXPECT_EQ(done[1], 10);
    EXPECT_NEAR(o.position().x, 2.0f, 1e-5f);
}

TEST_F(Timing, DelayedCallRunsAfterItsTime) {
    std::int64_t at = -1;
    // 0.35 s is not a whole number of frames, so the call waits for the first frame at or past it:
    // 0.3 s is too early, 0.4 s is frame 4.
    tweens.delayedCall(0.35f, [&] { at = engine.time().frameCount(); });
    frames(3);
    EXPECT_EQ(at, -1);
    frames(1);
    EXPECT_EQ(at, 4);
    EXPECT_EQ(tweens.activeCount(), 0);
}

// Ten coins fly for 1.75 s + 0.25 s × k and arrive one after another, each on its own frame.
TEST_F(Timing, CoinsArriveAQuarterSecondApartInOrder) {
    std::vector<int> order;
    std::vector<std::int64_t> frameOf;
    for (int k = 0; k < 10; ++k) {
        GameObject& coin = engine.createObject("coin" + std::to_string(k));
        coin.setPosition({static_cast<float>(k), 0, 0});
        tweens.move(coin, {500, 900, 0}, 1.75f + 0.25f * static_cast<float>(k))
            .setEase(Ease::InOutSine)
            .onComplete([&, k, ref = coin.ref()] {
                order.push_back(k);
                frameOf.push_back(engine.time().frameCount());
                EXPECT_NEAR(ref->position().y, 900.0f, 1e-3f);
                // Comes last because the position is read through the same reference just before.
                // The tween's own object goes while its completion callback is still running.
                engine.destroy(*ref);
            });
    }
    // The last coin needs 1.75 + 0.25 × 9 = 4.0 s, which is 80 frames, so ten are left over.
    frames(90, 0.05f);
    ASSERT_EQ(order.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(order[static_cast<std::size_t>(k)], k);
        // 1.75 s is 35 frames of 0.05 s, and each further quarter second adds 5.
        EXPECT_EQ(frameOf[static_cast<std::size_t>(k)], 35 + 5 * k);
    }
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_EQ(engine.find("coin0"), nullptr);
}

}  // namespace
