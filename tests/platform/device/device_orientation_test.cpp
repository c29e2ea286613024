// The browser's deviceorientation angles as the view they give under the scenes' mounting.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/device/device_orientation.h"
#include "platform/device/internal/gyroscope_view.h"

namespace pl {
namespace {

struct Pose {
    const char* what;
    float alpha, beta, gamma, screen;
    float forwardY;    // how far the view looks up (+) or down (-)
    float upY;         // the picture's up against the world's
    float yawDegrees;  // where the view faces when it is not straight down; NAN: not checked
};

float yawOf(Vec3 f) {
    return std::atan2(f.x, f.z) / 0.017453292f;
}

TEST(DeviceOrientation, PosesGiveTheViewsAPhoneShows) {
    const Pose poses[] = {
        {"flat, screen up: the back camera looks at the floor", 0, 0, 0, 0, -1, 0, NAN},
        {"upright, portrait: level", 0, 90, 0, 0, 0, 1, -80},
        {"tilted 30 degrees down", 0, 60, 0, 0, -0.5f, 0.866f, -80},
        {"tilted 30 degrees up", 0, 120, 0, 0, 0.5f, 0.866f, -80},
        {"upright and turned 40 degrees left", 40, 90, 0, 0, 0, 1, -120},
        {"landscape, top edge to the left, upright", 0, 0, -90, 90, 0, 1, NAN},
        {"landscape, top edge to the right, upright", 0, 0, 90, -90, 0, 1, NAN},
    };
    for (const Pose& p : poses) {
        SCOPED_TRACE(p.what);
        const Quat view =
            viewForAttitude(attitudeFromDeviceOrientation(p.alpha, p.beta, p.gamma, p.screen));
        const Vec3 forward = view * Vec3{0, 0, 1};
        const Vec3 up = view * Vec3{0, 1, 0};
        EXPECT_NEAR(forward.y, p.forwardY, 1e-3);
        EXPECT_NEAR(up.y, p.upY, 1e-3);
        if (!std::isnan(p.yawDegrees)) EXPECT_NEAR(yawOf(forward), p.yawDegrees, 0.1);
    }
}

TEST(DeviceOrientation, TheScreenAngleOnlyRollsThePicture) {
    // Turning the screen's content with the phone held still keeps the view's direction.
    const Quat portrait = viewForAttitude(attitudeFromDeviceOrientation(10, 70, 0, 0));
    const Quat turned = viewForAttitude(attitudeFromDeviceOrientation(10, 70, 0, 90));
    const Vec3 a = portrait * Vec3{0, 0, 1};
    const Vec3 b = turned * Vec3{0, 0, 1};
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
    EXPECT_LT(dot(portrait * Vec3{0, 1, 0}, turned * Vec3{0, 1, 0}), 0.1f);
}

}  // namespace
}  // namespace pl
