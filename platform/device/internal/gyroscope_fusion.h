#pragma once
// Orientation from a gamepad's motion sensors: the gyro's rates are integrated, and a
// complementary filter leans the result toward the accelerometer's gravity so that tilt does
// not drift (the heading has no reference and may drift slowly).
//
// Sensor axes are the gamepad's own, right-handed: x to the right, y up, z toward the player;
// rates in radians per second, acceleration in metres per second squared including gravity
// (a pad at rest reads about +9.8 along the axis pointing away from the ground). The result is
// the view's world rotation in this engine's frame (y up, z forward, left-handed): a level pad
// looks along +z.

#include "platform/math/quat.h"

namespace pl {

class GyroFusion {
  public:
    // The share of the gravity correction applied per update (0 ignores the accelerometer).
    float accelWeight = 0.02f;
    // Accelerometer readings further than this from 1 g (m/s^2) are ignored: the pad is moving.
    float accelTolerance = 2.0f;

    void reset(Quat view = {}) { view_ = view; }
    // Integrates `rates` over `dt` seconds and corrects toward `accel`.
    void update(Vec3 rates, Vec3 accel, float dt);
    Quat view() const { return view_; }

  private:
    Quat view_;
};

}  // namespace pl
