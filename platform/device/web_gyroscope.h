#pragma once
// The browser's motion sensor: deviceorientation angles as the phone's attitude (with the
// screen's orientation angle). iOS asks for the permission, which the page requests on its first
// tap (the start button's). Until the sensor speaks, and for good when it is absent or denied,
// the view is steered by hand as on the desktop (mouse and keys, and a finger's drag).

#include <memory>

#include "platform/device/gyroscope.h"

namespace pl {

class Log;

std::unique_ptr<GyroSource> makeBrowserGyro(Log& log);

}  // namespace pl
