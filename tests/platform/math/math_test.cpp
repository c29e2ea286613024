/*
 * Pins down the numeric conventions of the quaternion, vector and matrix code: axis directions,
 * rotation order, angle ranges and the text form of values. Several tests rotate a basis vector
 * and check where it lands, so a swapped sign or order shows up as a wrong direction. Two helpers
 * compare within a tolerance, and the tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/core/format.h"
#include "platform/math/mat4.h"

using namespace pl;

namespace {

void expectQuat(Quat q, Quat want, float tol = 2e-6f) {
    // q and -q are the same rotation, so the sign is matched to the wanted one before the parts
    // are compared.
    if (dot(q, want) < 0) q = {-q.x, -q.y, -q.z, -q.w};
    EXPECT_NEAR(q.x, want.x, tol);
    EXPECT_NEAR(q.y, want.y, tol);
    EXPECT_NEAR(q.z, want.z, tol);
    EXPECT_NEAR(q.w, want.w, tol);
}

void expectVec(Vec3 v, Vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(v.x, want.x, tol);
    EXPECT_NEAR(v.y, want.y, tol);
    EXPECT_NEAR(v.z, want.z, tol);
}

}  // namespace

TEST(Math, EulerToQuaternionFigures) {
    struct Case {
        Vec3 euler;
        Quat q;
    };
    // The parts use half angles, so a 90 degree turn gives sin 45 = cos 45 = 0.7071068. In the
    // first case x is sin 45 * cos 50 = 0.4545 and y is cos 45 * sin 50 = 0.5417.
    const Case cases[] = {
        {{90, 100, 0}, {0.454519f, 0.541675f, -0.541675f, 0.454519f}},
        {{0, 90, 0}, {0, 0.7071068f, 0, 0.7071068f}},
        {{90, 0, 0}, {0.7071068f, 0, 0, 0.7071068f}},
        {{0, 0, 90}, {0, 0, 0.7071068f, 0.7071068f}},
        {{0, 0, 0}, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toText(c.euler));
        expectQuat(Quat::euler(c.euler), c.q, 1e-5f);
    }
}

TEST(Math, EulerMinus180And180IsATurnAboutTheViewAxis) {
    for (float z : {0.0f, 90.0f, 100.0f, 190.0f}) {
        // Half turns about x and y together make a half turn about z, which adds to the roll: z =
        // 90 gives 270 degrees about forward.
        expectQuat(Quat::euler(-180, 180, z), Quat::angleAxis(z + 180, Vec3::forward()), 1e-5f);
    }
}

TEST(Math, YawConventionAndReadBackInRange) {
    expectVec(Quat::euler(0, 0, 0) * Vec3::forward(), {0, 0, 1});
    expectVec(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0});
    // Pitch grows as the view tilts down.
    expectVec(Quat::euler(90, 0, 0) * Vec3::forward(), {0, -1, 0});
    struct Case {
        Vec3 in, out;
    };
    // Angles are read back within one positive turn: -10 returns as 350 and 370 as 10.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 180, 0}, {45, 180, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(toText(c.in));
        Vec3 e = Quat::euler(c.in).eulerAngles();
        expectVec(e, c.out, 2e-3f);
        EXPECT_GE(e.x, 0);
        EXPECT_LT(e.y, 360);
    }
}

TEST(Math, LookRotationHamiltonAndInterpolation) {
    expectVec(Quat::lookRotation({1, 0, 0}) * Vec3::forward(), {1, 0, 0});
    expectVec(Quat::lookRotation({0, 0, -1}) * Vec3::up(), {0, 1, 0});
    // Straight up still gives a valid rotation.
    expectVec(Quat::lookRotation({0, 1, 0}) * Vec3::forward(), {0, 1, 0});
    // Hamilton product, left factor applied last.
    Quat a = Quat::euler(0, 90, 0), b = Quat::euler(90, 0, 0);
    // The order is visible here: b tips forward to straight down and a leaves it there, whereas b
    // * a would end at (1, 0, 0).
    expectVec((a * b) * Vec3::forward(), a * (b * Vec3::forward()));
    expectQuat(Quat{0, 0, 0, 1} * Quat{0, 0, 1, 0}, {0, 0, 1, 0});
    expectQuat(nlerp(Quat::identity(), a, 1), a);
    // A factor above 1 is clamped, so 5 gives the same end rotation as 1.
    expectQuat(nlerp(Quat::identity(), a, 5), a);
    EXPECT_NEAR(angleBetween(Quat::identity(), nlerp(Quat::identity(), a, 0.5f)), 45, 0.5f);
}

TEST(Math, MoveTowardsDistanceAndRadians) {
    expectVec(moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // The step of 3 is longer than the distance of 1, so the result stops at the target instead of
    // overshooting.
    expectVec(moveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    EXPECT_FLOAT_EQ(distance({1, 2, 3}, {4, 6, 3}), 5);
    EXPECT_FLOAT_EQ(kDeg2Rad, 0.017453292f);
}

TEST(Math, TextForms) {
    // Plain floats show up to seven significant digits without trailing zeros; vector parts have
    // two fixed decimals.
    EXPECT_EQ(toText(1.0f / 6.0f), "0.1666667");
    EXPECT_EQ(toText(15.0f), "15");
    EXPECT_EQ(toText(-0.08f), "-0.08");
    EXPECT_EQ(toText(true), "True");
    EXPECT_EQ(toText(Vec3{1, 2.5f, -3}), "(1.00, 2.50, -3.00)");
}

TEST(Math, MatrixInverseAndView) {
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {2, 3, 4});
    expectVec(m.inverse().transformPoint(m.transformPoint({5, 6, 7})), {5, 6, 7}, 1e-3f);
    Mat4 v = Mat4::view({0, 0, -5}, Quat::identity());
    // The camera at z = -5 looks along +z, so the origin lies 5 units ahead: view depth is
    // positive in front.
    expectVec(v.transformPoint({0, 0, 0}), {0, 0, 5});
}
