// The gyroscope: the view mounting maths, the mouse-and-keys stand-in steering the view the
// way the user pushes it, the gamepad fusion, and the service's enable and support flags.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.h"
#include "platform/device/gyroscope.h"
#include "platform/device/gyroscope_sources.h"
#include "platform/device/internal/gyroscope_fusion.h"
#include "platform/device/internal/gyroscope_view.h"

namespace pl {
namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The world direction the view looks along, and its up, for an attitude under the mounting.
Vec3 lookOf(Quat attitude) {
    return viewForAttitude(attitude) * Vec3::forward();
}
Vec3 upOf(Quat attitude) {
    return viewForAttitude(attitude) * Vec3::up();
}
// Yaw in degrees of a horizontal-ish direction: 0 faces +z, 90 faces +x.
float yawOf(Vec3 d) {
    return std::atan2(d.x, d.z) * kRad2Deg;
}

TEST(GyroView, TheMountingParentIsTheQuaternionTheScenesUse) {
    const Quat p = Quat::euler(kViewMountEuler);
    EXPECT_NEAR(p.x, 0.454519f, 1e-5f);
    EXPECT_NEAR(p.y, 0.541675f, 1e-5f);
    EXPECT_NEAR(p.z, -0.541675f, 1e-5f);
    EXPECT_NEAR(p.w, 0.454519f, 1e-5f);
}

TEST(GyroView, TheIdentityAttitudeIsThePhoneFlatLookingAtTheFloor) {
    expectNear(lookOf(Quat::identity()), {0, -1, 0});
    // The screen's top edge lies level, pointing along the mounting's heading.
    EXPECT_NEAR(upOf(Quat::identity()).y, 0, 1e-4f);
}

TEST(GyroView, AttitudeAndViewAreInverse) {
    for (float yaw : {0.0f, 37.0f, -120.0f, 179.0f})
        for (float pitch : {-60.0f, 0.0f, 45.0f}) {
            const Quat view = viewFromYawPitch(yaw, pitch);
            const Quat back = viewForAttitude(attitudeForView(view));
            EXPECT_NEAR(std::fabs(dot(back, view)), 1.0f, 1e-5f) << yaw << " " << pitch;
        }
}

TEST(GyroView, TheLevelViewIsAPhoneHeldUpright) {
    // Held upright: the screen stands vertical (its normal level) and its top edge points up
    // in the reference, whose z axis is the flat phone's screen normal.
    const Quat a = attitudeForView(viewFromYawPitch(0, 0));
    EXPECT_NEAR((a * Vec3{0, 0, 1}).z, 0, 1e-4f);
    EXPECT_NEAR((a * Vec3{0, 1, 0}).z, 1, 1e-4f);
}

TEST(MouseKeysGyro, StartsFacingForwardTiltedDownAsAPhoneIsHeld) {
    MouseKeysGyro g;
    g.update(0);
    const float down = MouseKeysGyro::kStartPitch * kDeg2Rad;
    EXPECT_NEAR(MouseKeysGyro::kStartPitch, -30, 5) << "about 30 degrees down";
    expectNear(lookOf(g.attitude()), {0, std::sin(down), std::cos(down)});
    EXPECT_GT(upOf(g.attitude()).y, 0.8f) << "upright";
    EXPECT_NEAR(upOf(g.attitude()).x, 0, 1e-4f);
}

TEST(MouseKeysGyro, DraggingRightTurnsTheViewRightAndUpTiltsItUp) {
    MouseKeysGyro g;
    g.feedDrag(40 / MouseKeysGyro::kDegreesPerPixel, 0);  // 40 degrees to the right
    g.update(1 / 60.0f);
    const Vec3 look = lookOf(g.attitude());
    EXPECT_NEAR(yawOf(look), 40, 0.01f);
    EXPECT_GT(look.x, 0) << "to the right is +x when facing +z";
    EXPECT_NEAR(std::asin(look.y) * kRad2Deg, MouseKeysGyro::kStartPitch, 0.01f);

    g.feedDrag(0, 30 / MouseKeysGyro::kDegreesPerPixel);  // tilt up 30 degrees
    g.update(1 / 60.0f);
    const Vec3 up = lookOf(g.attitude());
    EXPECT_NEAR(std::asin(up.y) * kRad2Deg, MouseKeysGyro::kStartPitch + 30, 0.01f);
    EXPECT_NEAR(yawOf(up), 40, 0.01f) << "tilting keeps the heading";
    EXPECT_GT(upOf(g.attitude()).y, 0.8f) << "the view stays upright";
}

TEST(MouseKeysGyro, TurnsWorkedOutByTheHostAreDegrees) {
    Gyroscope service(std::make_unique<MouseKeysGyro>());
    service.setEnabled(true);
    service.feedTurn(15, -20);
    service.feedTurn(5, 0);
    service.update(1 / 60.0f);
    const Vec3 look = lookOf(service.attitude());
    EXPECT_NEAR(yawOf(look), 20, 0.01f);
    EXPECT_NEAR(std::asin(look.y) * kRad2Deg, MouseKeysGyro::kStartPitch - 20, 0.01f) << "down";
}

TEST(MouseKeysGyro, KeysSteerWhileHeldAndTheTiltStopsShortOfStraightUp) {
    MouseKeysGyro g;
    g.feedKey("J", true);  // turn left
    for (int i = 0; i < 30; ++i)
        g.update(1 / 60.0f);
    g.feedKey("j", false);
    g.update(1 / 60.0f);
    EXPECT_NEAR(g.yaw(), -30, 0.01f);
    EXPECT_LT(lookOf(g.attitude()).x, 0);

    g.feedKey("i", true);
    for (int i = 0; i < 600; ++i)
        g.update(1 / 60.0f);
    EXPECT_FLOAT_EQ(g.pitch(), MouseKeysGyro::kMaxPitch);
    g.feedKey("space", true);  // not a steering key
    EXPECT_FLOAT_EQ(g.yaw(), -30);
}

TEST(GyroFusion, IntegratesTheRatesInThePadsFrame) {
    struct Case {
        Vec3 rates;  // rad/s in the pad's frame, for one second
        Vec3 look;   // where the view then looks
    } cases[] = {
        {{0, -kPi / 2, 0}, {1, 0, 0}},             // a clockwise turn seen from above: right
        {{0, kPi / 2, 0}, {-1, 0, 0}},             // counter-clockwise: left
        {{kPi / 4, 0, 0}, {0, 0.7071f, 0.7071f}},  // the front edge lifts: up
    };
    for (const Case& c : cases) {
        GyroFusion f;
        f.accelWeight = 0;
        for (int i = 0; i < 100; ++i)
            f.update(c.rates, {}, 0.01f);
        expectNear(f.view() * Vec3::forward(), c.look);
    }
}

TEST(GyroFusion, GravityPullsADriftedTiltBackAndShakesAreIgnored) {
    // The pad lies level (gravity straight up in its frame) but the view believes it looks
    // 30 degrees up.
    GyroFusion f;
    f.reset(viewFromYawPitch(20, 30));
    for (int i = 0; i < 400; ++i)
        f.update({}, {0, 9.81f, 0}, 0.01f);
    const Vec3 look = f.view() * Vec3::forward();
    EXPECT_NEAR(look.y, 0, 0.01f);
    EXPECT_NEAR(yawOf(look), 20, 0.5f) << "gravity says nothing about the heading";

    GyroFusion shaken;
    shaken.reset(viewFromYawPitch(0, 30));
    for (int i = 0; i < 100; ++i)
        shaken.update({}, {0, 25, 0}, 0.01f);
    EXPECT_NEAR((shaken.view() * Vec3::forward()).y, 0.5f, 1e-3f);
}

TEST(GyroscopeService, ReportsOnlyWhileEnabledAndSupported) {
    auto source = std::make_unique<ScriptedGyro>();
    ScriptedGyro* scripted = source.get();
    Gyroscope gyro(std::move(source));
    const Quat q = Quat::euler(10, 20, 30);
    scripted->setAttitude(q);
    gyro.update(0.016f);
    EXPECT_TRUE(gyro.supported());
    EXPECT_EQ(gyro.attitude(), Quat::identity()) << "disabled";
    gyro.setEnabled(true);
    gyro.update(0.016f);
    EXPECT_NEAR(dot(gyro.attitude(), q), 1, 1e-6f);
    scripted->setSupported(false);
    gyro.update(0.016f);
    EXPECT_FALSE(gyro.supported());
    EXPECT_EQ(gyro.attitude(), Quat::identity());
    EXPECT_EQ(gyro.sourceAs<ScriptedGyro>(), scripted);
    EXPECT_EQ(gyro.sourceAs<MouseKeysGyro>(), nullptr);
}

TEST(GyroscopeService, TheSettingNamesTheSource) {
    Log log;
    log.setStderr(false);
    LogCapture logs(log);
    EXPECT_EQ(makeGyroSource("auto", true, log)->describe(), "scripted");
    EXPECT_EQ(makeGyroSource("scripted", false, log)->describe(), "scripted");
    EXPECT_EQ(makeGyroSource("mouse", false, log)->describe(), "mouse and keys");
    EXPECT_FALSE(makeGyroSource("none", false, log)->supported());
    EXPECT_EQ(makeGyroSource("compass", true, log)->describe(), "scripted");
    EXPECT_TRUE(logs.has("gyroscope: unknown gyroscope setting \"compass\"; using auto"));
    // The scripted phone starts held up, looking 30 degrees down at the floor ahead.
    auto held = makeGyroSource("scripted", true, log);
    const Vec3 look = lookOf(held->attitude());
    EXPECT_NEAR(look.y, -0.5f, 1e-4f);
    EXPECT_NEAR(yawOf(look), 0, 1e-3f);
}

}  // namespace
}  // namespace pl
