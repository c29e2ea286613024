/*
 * Checks where looping tweens stand during and after their loops, and how often the loop and
 * completion callbacks run. The first half works on positions and scales, the second on rotations,
 * where incremental turns must carry on without a jump or loss of precision. Expected rotations
 * are computed from elapsed time and compared by how far they carry the axes, so two quaternions
 * of opposite sign count as equal.
 */
#include <cmath>

#include "tests/platform/tween/tween_fixture.h"

using namespace pl;
using pl::test::rotationGap;
using pl::test::TweenFixture;

namespace {

using Loops = TweenFixture;

struct LoopCase {
    LoopType type;
    float at03, at13, at23, end;  // x at 0.3 s, 1.3 s, 2.3 s and after the three loops
};

TEST_F(Loops, RestartYoyoIncremental) {
    // At 1.3 s the second loop is 0.3 s old: Restart is at 3 again, Yoyo has come back from 10 to
    // 7, and Incremental has gone on to 10 + 3. Three Yoyo loops run forward, back and forward, so
    // they end at 10 and not at 0.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 3, 3, 10},
        {LoopType::Yoyo, 3, 7, 3, 10},
        {LoopType::Incremental, 3, 13, 23, 30},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        GameObject& o = object();
        int steps = 0, completed = 0;
        tweens.move(o, {10, 0, 0}, 1.0f)
            .setEase(Ease::Linear)
            .setLoops(3, c.type)
            .onStepComplete([&] { ++steps; })
            .onComplete([&] {
                ++completed;
                EXPECT_EQ(steps, 3) << "every loop end is reported before the completion";
            });
        frames(3);
        EXPECT_NEAR(o.position().x, c.at03, 1e-4f);
        frames(10);
        EXPECT_NEAR(o.position().x, c.at13, 1e-4f);
        EXPECT_EQ(steps, 1);
        frames(10);
        EXPECT_NEAR(o.position().x, c.at23, 1e-4f);
        frames(6);
        EXPECT_EQ(completed, 0);
        frames(1);
        EXPECT_EQ(completed, 1);
        EXPECT_NEAR(o.position().x, c.end, 1e-4f);
        // Each case gets a fresh object; the extra frame lets the service settle the destroyed one
        // before the next case starts.
        engine.destroy(o);
        frames(1);
    }
}

TEST_F(Loops, YoyoMirrorsTheEaseInTime) {
    GameObject& o = object();
    tweens.move(o, {10, 0, 0}, 1.0f).setEase(Ease::InQuad).setLoops(2, LoopType::Yoyo);
    // 0.125 has an exact binary form, so the frame times add up without rounding. Half-way back x
    // is 10 × 0.5² = 2.5, whereas an ease begun afresh on the way back would give 7.5.
    frames(12, 0.125f);  // 1.5 s: half-way back
    EXPECT_NEAR(o.position().x, 10.0f * ease(Ease::InQuad, 0.5f), 1e-4f);
    frames(1, 0.125f);  // 1.625 s: a quarter into the way back
    // With 0.375 s left to the start, x is 10 × 0.375² = 1.40625.
    EXPECT_NEAR(o.position().x, 10.0f * ease(Ease::InQuad, 0.375f), 1e-4f);
    frames(3, 0.125f);
    EXPECT_NEAR(o.position().x, 0.0f, 1e-5f);
}

TEST_F(Loops, EndlessLoopsNeverComplete) {
    GameObject& o = object();
    bool completed = false;
    TweenHandle h =
        tweens.scale(o, {2, 2, 2}, 0.5f).setLoops(-1).onComplete([&] { completed = true; });
    // The extra frame keeps the count clear of a loop boundary: 10.1 / 0.5 = 20.2, so 20 loops are
    // complete.
    frames(101);  // 10.1 s
    EXPECT_FALSE(completed);
    EXPECT_TRUE(h.isActive());
    EXPECT_EQ(h.completedLoops(), 20);
    EXPECT_EQ(tweens.activeCount(), 1);
}

TEST_F(Loops, ALargeStepReportsEveryLoopEndItPasses) {
    GameObject& o = object();
    int steps = 0;
    tweens.moveBy(o, {1, 0, 0}, 0.1f)
        .setEase(Ease::Linear)
        .setLoops(5, LoopType::Incremental)
        .onStepComplete([&] { ++steps; });
    frames(1, 0.25f);  // 2.5 loops in one frame
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(o.position().x, 2.5f, 1e-4f);
    // The total is now 0.5 s, which is five loops. This frame finishes the half-played third and
    // reports three loop ends.
    frames(1, 0.25f);
    EXPECT_EQ(steps, 5);
    EXPECT_NEAR(o.position().x, 5.0f, 1e-4f);
}

// A full turn about the world z axis every 8 seconds, forever, each turn on from the last: the
// rotation at every frame is 45 degrees per second about z, with no jump at the loop ends.
struct SpinCase {
    const char* name;
    std::function<TweenHandle(Tweens&, GameObject&)> start;
};

TEST_F(Loops, IncrementalFullTurnsSpinSteadily) {
    const SpinCase cases[] = {
        {"rotateAround",
         [](Tweens& t, GameObject& o) {
             return t.rotateAround(o, {0, 0, 1}, 360, 8);
         }},
        {"FastBeyond360",
         [](Tweens& t, GameObject& o) {
             return t.rotate(o, {0, 0, 360}, 8, RotateMode::FastBeyond360);
         }},
        {"WorldAxisAdd",
         [](Tweens& t, GameObject& o) {
             return t.rotate(o, {0, 0, 360}, 8, RotateMode::WorldAxisAdd);
         }},
    };
    // The object starts unrotated, so the three ways of asking for a turn about z must give the
    // same motion.
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = object(c.name);
        c.start(tweens, o).setEase(Ease::Linear).setLoops(-1, LoopType::Incremental);
        Quat last = o.rotation();
        for (int i = 1; i <= 300; ++i) {  // 30 s: three and three quarter turns
            frames(1);
            const float seconds = 0.1f * static_cast<float>(i);
            // The angle is not wrapped: frame 300 asks for 45 × 30 = 1350 degrees.
            const Quat want = Quat::angleAxis(45.0f * seconds, {0, 0, 1});
            ASSERT_LT(rotationGap(o.rotation(), want), 0.05f) << "at " << seconds << " s";
            // The check against time covers drift; this one covers a jump between neighbouring
            // frames, above all at the loop ends on frames 80, 160 and 240.
            ASSERT_NEAR(angleBetween(o.rotation(), last), 4.5f, 0.05f) << "at " << seconds << " s";
            last = o.rotation();
        }
        engine.destroy(o);
        frames(1);
    }
}

// A hundred thousand incremental turns: the angle must stay as precise as in the first turn.
TEST_F(Loops, LongIncrementalSpinKeepsItsPrecision) {
    GameObject& o = object();
    const float turn = 0.01f;
    tweens.rotateAround(o, {0, 1, 0}, 360, turn)
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Incremental);
    // 10000 × 0.1037 s is 1037 s, about 103700 turns. A frame covers some 10.37 turns, so the
    // samples below move on by 0.37 of a turn each time.
    frames(10000, 0.1037f);
    for (int i = 0; i < 20; ++i) {  // a spread of points within the turn
        frames(1, 0.1037f);
        const double t = engine.time().time();
        // The float turn is widened, not replaced by the double 0.01. The two differ by about 2
        // parts in 10⁸, which over 103700 turns adds up to some 0.8 degrees, far beyond the
        // tolerance.
        const double frac = std::fmod(t, static_cast<double>(turn)) / turn;
        const Quat want = Quat::angleAxis(static_cast<float>(360.0 * frac), {0, 1, 0});
        ASSERT_LT(rotationGap(o.rotation(), want), 0.05f) << "turn share " << frac;
    }
}

TEST_F(Loops, WorldSpinKeepsTheStartingTilt) {
    GameObject& o = object();
    const Quat tilt = Quat::euler(0, 30, 0);
    o.setRotation(tilt);
    tweens.rotateAround(o, {0, 0, 1}, 360, 8)
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Incremental);
    frames(100);  // 10 s: 450 degrees
    // 450 degrees is one full turn and 90 more. The turn stands left of the tilt because it is
    // about the world axis; the other order would turn about the object's own tilted axis.
    EXPECT_LT(rotationGap(o.rotation(), Quat::angleAxis(90, {0, 0, 1}) * tilt), 0.05f);
}

TEST_F(Loops, RestartedTurnJumpsBack) {
    GameObject& o = object();
    tweens.rotate(o, {0, 0, 360}, 8, RotateMode::FastBeyond360)
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Restart);
    // 0.2 s into the second turn at 45 degrees per second is 9 degrees.
    frames(82);  // 8.2 s
    EXPECT_LT(rotationGap(o.rotation(), Quat::angleAxis(9, {0, 0, 1})), 0.05f);
}

TEST_F(Loops, FastRotationTakesTheShortArc) {
    GameObject& o = object();
    o.setEulerAngles({0, 350, 0});
    tweens.rotate(o, {0, 10, 0}, 1.0f).setEase(Ease::Linear);
    frames(5);
    // The short way from 350 to 10 is 20 degrees, so half of it ends at 0.
    EXPECT_LT(rotationGap(o.rotation(), Quat::euler(0, 0, 0)), 0.05f);  // via 0, not via 180
}

}  // namespace
