#include "platform/device/internal/gyroscope_fusion.h"

#include <cmath>

namespace pl {

namespace {
constexpr float kGravity = 9.80665f;
}  // namespace

void GyroFusion::update(Vec3 rates, Vec3 accel, float dt) {
    // The pad's frame mirrored into ours (z flips). Rates are axial vectors, so the mirror also
    // flips their sign: (x, y, z) becomes (-x, -y, z); plain vectors become (x, y, -z).
    const Vec3 omega{-rates.x, -rates.y, rates.z};
    const float angle = omega.length() * dt;
    if (angle > 0) view_ = (view_ * Quat::angleAxis(angle * kRad2Deg, omega)).normalized();

    const Vec3 measuredUp{accel.x, accel.y, -accel.z};
    const float g = measuredUp.length();
    if (accelWeight <= 0 || std::fabs(g - kGravity) > accelTolerance || g < 1e-3f) return;
    // The world's up as the view now believes it, against the up the pad feels; lean part of
    // the way from one to the other.
    const Vec3 predictedUp = view_.inverse() * Vec3::up();
    const Quat toMeasured = Quat::fromTo(predictedUp, measuredUp);
    view_ = (view_ * slerp(Quat::identity(), toMeasured.inverse(), accelWeight)).normalized();
}

}  // namespace pl
