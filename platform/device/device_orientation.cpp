#include "platform/device/device_orientation.h"

#include <cmath>

namespace pl {

namespace {

// A right-handed turn of `deg` about a body axis.
Quat turn(float deg, Vec3 axis) {
    const float h = deg * 0.017453292f * 0.5f;
    const float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

}  // namespace

Quat attitudeFromDeviceOrientation(float alphaDeg, float betaDeg, float gammaDeg,
                                   float screenAngleDeg) {
    // The browser's intrinsic z-x'-y'' turns, body to earth, in the same right-handed form a
    // phone's attitude sensor reports; the screen's axes turn back by the screen's angle.
    return (turn(alphaDeg, {0, 0, 1}) * turn(betaDeg, {1, 0, 0}) * turn(gammaDeg, {0, 1, 0}) *
            turn(-screenAngleDeg, {0, 0, 1}))
        .normalized();
}

}  // namespace pl
