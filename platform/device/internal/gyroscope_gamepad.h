#pragma once
// A gamepad's gyro and accelerometer (through SDL's game-controller sensors) as the phone's
// gyroscope, fused by GyroFusion. The first pad with both sensors is used; while none is
// plugged in, `fallback` (mouse and keys) steers instead.

#include <memory>

#include "platform/device/gyroscope.h"

namespace pl {

class Log;

// The gamepad source. `fallback` may be null (then "supported" only while a pad is present).
std::unique_ptr<GyroSource> makeGamepadGyro(Log& log, std::unique_ptr<GyroSource> fallback);

}  // namespace pl
