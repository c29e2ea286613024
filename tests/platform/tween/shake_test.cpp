/*
 * Checks position shakes through the path they trace: how far it strays from home, how fade and
 * randomness shape it, and that it ends exactly at home. Frames are short, so the path's points
 * can be sampled one by one or the bounds checked between them. Offsets are measured in local
 * space from the starting position.
 */
#include <cmath>

#include "tests/platform/tween/tween_fixture.h"

using namespace pl;
using pl::test::TweenFixture;

namespace {

using Shake = TweenFixture;

const Vec3 kHome{3, -2, 7};

TEST_F(Shake, EndsExactlyWhereItBeganAndStaysWithinItsStrength) {
    GameObject& parent = object("parent");
    // A parent away from the origin makes local and world positions differ, so a shake that worked
    // in world space would fail the bounds below.
    parent.setPosition({50, 0, 0});
    GameObject& o = engine.createObject("shaken", &parent);
    o.setLocalPosition(kHome);
    const Vec3 strength{2.0f, 0.5f, 1.0f};
    int completed = 0;
    tweens.shakePosition(o, 1.0f, strength, 20, 90, false).onComplete([&] { ++completed; });
    float widest = 0;
    for (int i = 0; i < 99; ++i) {
        frames(1, 0.01f);
        const Vec3 d = o.localPosition() - kHome;
        ASSERT_LE(std::fabs(d.x), strength.x + 1e-5f);
        ASSERT_LE(std::fabs(d.y), strength.y + 1e-5f);
        ASSERT_LE(std::fabs(d.z), strength.z + 1e-5f);
        // Tracks the largest swing, because an object that never moved would also pass the bounds
        // above.
        widest = std::max(widest, std::fabs(d.x));
    }
    EXPECT_GT(widest, 0.5f) << "it did shake";
    EXPECT_EQ(completed, 0);
    frames(1, 0.01f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o.localPosition(), kHome);
}

// With strength 1 on every axis the path's points lie on the unit sphere, scaled by the fade.
TEST_F(Shake, FadeOutShrinksEveryPointLinearly) {
    GameObject& o = object();
    o.setLocalPosition(kHome);
    tweens.shakePosition(o, 1.0f, {1, 1, 1}, 10, 90, true);
    for (int k = 0; k < 9; ++k) {  // ten points: nine out in the field, the last at home
        frames(10, 0.01f);
        const float reach = (o.localPosition() - kHome).length();
        // Point k is reached after (k + 1) × 0.1 s. The reach falls from 1 at k = 0 through 5/9 at
        // k = 4 to 1/9 at k = 8.
        EXPECT_NEAR(reach, 1.0f - static_cast<float>(k) / 9.0f, 2e-3f) << "point " << k;
    }
    frames(10, 0.01f);
    EXPECT_EQ(o.localPosition(), kHome);
}

TEST_F(Shake, WithoutFadeEveryPointHasFullStrength) {
    GameObject& o = object();
    // The object starts at the origin, so its distance from home is simply the length of its local
    // position.
    tweens.shakePosition(o, 1.0f, {1, 1, 1}, 10, 90, false);
    for (int k = 0; k < 9; ++k) {
        frames(10, 0.01f);
        EXPECT_NEAR(o.localPosition().length(), 1.0f, 2e-3f) << "point " << k;
    }
}

TEST_F(Shake, NoRandomnessSwingsBackAndForthOnOneLine) {
    GameObject& o = object();
    tweens.shakePosition(o, 1.0f, {1, 1, 1}, 10, 0, false);
    frames(10, 0.01f);
    const Vec3 first = o.localPosition();
    for (int k = 1; k < 9; ++k) {
        frames(10, 0.01f);
        // The direction of the line is not assumed: the first point defines it, and odd points
        // must be its mirror image.
        const Vec3 want = k % 2 ? -first : first;
        EXPECT_LT(distance(o.localPosition(), want), 2e-3f) << "point " << k;
    }
}

TEST_F(Shake, SameSeedSamePathOtherSeedOtherPath) {
    auto path = [](std::uint64_t seed) {
        // Each run builds its own engine, so nothing drawn by an earlier run can influence the
        // path. 25 frames of 0.02 s cover the whole 0.5 s.
        Engine e(EngineConfig{seed});
        Tweens& t = e.addSystemService(std::make_unique<Tweens>(e));
        GameObject& o = e.createObject("o");
        t.shakePosition(o, 0.5f, {1, 2, 3}, 30, 60, true);
        std::vector<Vec3> out;
        for (int i = 0; i < 25; ++i) {
            e.frame(0.02f);
            out.push_back(o.localPosition());
        }
        return out;
    };
    EXPECT_EQ(path(7), path(7));
    EXPECT_NE(path(7), path(8));
}

TEST_F(Shake, EndlessShakeSequenceStaysNearHomeAndEndsWithItsObject) {
    GameObject& o = object();
    o.setLocalPosition(kHome);
    SequenceHandle s = tweens.sequence();
    s.append(tweens.shakePosition(o, 100.0f, {5, 5, 5}, 20, 5, true)).setLoops(-1);
    // 600 frames are 10 s, a tenth of the 100 s step, so the fade has taken little and the object
    // is still away from home afterwards.
    for (int i = 0; i < 600; ++i) {
        frames(1, 1.0f / 60.0f);
        const Vec3 d = o.localPosition() - kHome;
        ASSERT_LE(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}), 5.0f + 1e-4f);
    }
    EXPECT_NE(o.localPosition(), kHome);
    engine.destroy(o);
    frames(1);
    EXPECT_EQ(tweens.activeCount(), 0);
    EXPECT_FALSE(s.isActive());
}

}  // namespace
