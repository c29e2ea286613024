/*
 * Checks the easing curves, which map a time from 0 to 1 to a progress value, from several sides.
 * Every kind is held to exact end values and to a name that converts back to it, and a table pins
 * known values in between. Further tests check properties that hold for whole groups: mirrored and
 * symmetric families, curves that never fall, and curves that leave the range from 0 to 1. The
 * tests share no state, and ease is called as a plain function of kind and time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/ease.h"

using namespace pl;

namespace {

// The loops over all kinds rely on the enumerators running from 0 to kEaseCount - 1 without gaps.
Ease kindAt(int i) {
    return static_cast<Ease>(i);
}

TEST(Ease, EveryKindStartsAtZeroEndsAtOneAndClampsOutside) {
    for (int i = 0; i < kEaseCount; ++i) {
        SCOPED_TRACE(std::string(easeName(kindAt(i))));
        // The ends are compared exactly, not within a tolerance, so that an animation rests
        // precisely on its start and target. A bare power of two would miss this: 2 to the power
        // -10 is about 0.001 at time 0, not 0.
        EXPECT_EQ(ease(kindAt(i), 0.0f), 0.0f);
        EXPECT_EQ(ease(kindAt(i), 1.0f), 1.0f);
        EXPECT_EQ(ease(kindAt(i), -0.5f), 0.0f);
        EXPECT_EQ(ease(kindAt(i), 3.0f), 1.0f);
        // Comparisons with NaN are false, so a clamp that only asks whether t is below 0 or above
        // 1 would let it through. The expected answer is the start value.
        EXPECT_EQ(ease(kindAt(i), NAN), 0.0f);
    }
}

// One row of the table: the curve, the time and the value expected there.
struct Mid {
    Ease kind;
    float t;
    float want;
};

// The values follow from the usual formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
// InBounce at 0.5 is 1 - OutBounce(0.5) = 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half
// of that, 0.1171875.
TEST(Ease, MidValues) {
    const Mid table[] = {
        {Ease::Linear, 0.5f, 0.5f},
        {Ease::Linear, 0.2f, 0.2f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.25f, 0.47265625f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::InOutSine, 0.5f, 0.5f},
    };
    for (const Mid& m : table) {
        SCOPED_TRACE(std::string(easeName(m.kind)) + " at " + std::to_string(m.t));
        EXPECT_NEAR(ease(m.kind, m.t), m.want, 2e-6f);
    }
}

// In, Out and InOut of one family, whose Out is the In mirrored and whose InOut is symmetric.
struct Family {
    Ease in, out, inOut;
};

TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(std::string(easeName(f.in)));
        // The ends are left out, as they are checked exactly elsewhere. For the quadratic family
        // at t = 0.25, Out is 1 - 0.75 * 0.75 = 0.4375, and InOut gives 0.125 + 0.875 = 1 for the
        // two mirrored times.
        for (int i = 1; i < 40; ++i) {
            const float t = static_cast<float>(i) / 40.0f;
            EXPECT_NEAR(ease(f.out, t), 1.0f - ease(f.in, 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(ease(f.inOut, t) + ease(f.inOut, 1.0f - t), 1.0f, 1e-5f) << t;
        }
    }
}

TEST(Ease, CurvesWithoutOvershootNeverGoBackwards) {
    // Back and Elastic are not listed because they leave the range, and Bounce because it falls
    // back between its bounces although it stays within it.
    const Ease rising[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,   Ease::InOutSine,
                           Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,
                           Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
                           Ease::InOutQuart, Ease::InQuint,    Ease::OutQuint,  Ease::InOutQuint,
                           Ease::InExpo,     Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,
                           Ease::OutCirc,    Ease::InOutCirc};
    for (Ease k : rising) {
        SCOPED_TRACE(std::string(easeName(k)));
        float last = 0;
        for (int i = 0; i <= 200; ++i) {
            const float v = ease(k, static_cast<float>(i) / 200.0f);
            // Neighbouring samples may dip by a rounding error of up to 1e-6, but the bounds 0 and
            // 1 below allow no slack.
            EXPECT_GE(v, last - 1e-6f);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            last = v;
        }
    }
}

TEST(Ease, BackAndElasticOvershoot) {
    // Each extreme starts at the far end of the range, so the first sample replaces it and the
    // result comes from the curve.
    float lowIn = 1, highOut = 0, lowElastic = 1, highElastic = 0;
    for (int i = 1; i < 100; ++i) {
        // Steps of 0.01 are fine enough for the Back curves: InBack is lowest near t = 0.42, which
        // is one of the samples.
        const float t = static_cast<float>(i) / 100.0f;
        lowIn = std::min(lowIn, ease(Ease::InBack, t));
        highOut = std::max(highOut, ease(Ease::OutBack, t));
        lowElastic = std::min(lowElastic, ease(Ease::InElastic, t));
        highElastic = std::max(highElastic, ease(Ease::OutElastic, t));
    }
    EXPECT_NEAR(lowIn, -0.1f, 0.005f);  // the classic 10 % dip
    EXPECT_NEAR(highOut, 1.1f, 0.005f);
    EXPECT_LT(lowElastic, -0.1f);
    EXPECT_GT(highElastic, 1.1f);
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease back = Ease::Linear;
        ASSERT_TRUE(easeFromName(easeName(kindAt(i)), back)) << i;
        EXPECT_EQ(back, kindAt(i));
    }
    EXPECT_EQ(easeName(Ease::OutQuad), "OutQuad");
    // Names are matched with their case, and a failed lookup must leave the output as it was.
    // InBounce differs from OutQuad, so a match that ignored case would show up in the last check.
    Ease untouched = Ease::InBounce;
    EXPECT_FALSE(easeFromName("outquad", untouched));
    EXPECT_FALSE(easeFromName("", untouched));
    EXPECT_EQ(untouched, Ease::InBounce);
}

}  // namespace
