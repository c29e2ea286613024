#pragma once
// The mounting of a view camera on the gyroscope, and the maths between a view and an attitude.
//
// A scene mounts its camera under a parent turned by kViewMountEuler and sets the camera's
// local rotation to attitude * kViewMountFix, so the camera's world rotation is
//     view = parent * attitude * fix.
// With the identity attitude (the phone flat, screen up) the view looks straight down, as the
// phone's back camera does. Stand-in sources steer a view and report
//     attitude = parent^-1 * view * fix^-1.

#include "platform/math/quat.h"

namespace pl {

// Euler angles in degrees (x, y, z) of the camera's parent.
constexpr Vec3 kViewMountEuler{90, 100, 0};
// The half turn about z applied to the attitude on the right.
constexpr Quat kViewMountFix{0, 0, 1, 0};

// The attitude that gives `view` (a world rotation of the camera) under the mounting.
Quat attitudeForView(Quat view);
// The camera's world rotation for `attitude` under the mounting.
Quat viewForAttitude(Quat attitude);
// The view with yaw `yawDeg` (0 faces +z, 90 faces +x) and pitch `pitchDeg` (positive looks
// up), upright.
Quat viewFromYawPitch(float yawDeg, float pitchDeg);

}  // namespace pl
