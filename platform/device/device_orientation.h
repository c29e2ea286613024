#pragma once
// The browser's deviceorientation angles as the attitude the gyroscope service reports
// (gyroscope.h). The event's alpha, beta and gamma (degrees) turn the phone from lying flat,
// screen up, about its z axis (alpha), then its x axis (beta, top edge up), then its y axis
// (gamma); the screen's orientation angle (screen.orientation.angle, degrees counter-clockwise)
// turns the screen's axes against the phone's when it shows landscape.

#include "platform/math/quat.h"

namespace pl {

Quat attitudeFromDeviceOrientation(float alphaDeg, float betaDeg, float gammaDeg,
                                   float screenAngleDeg);

}  // namespace pl
