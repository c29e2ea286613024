#pragma once
// Turns the view camera with the phone: the camera hangs under "camParent", turned once so that
// the gyroscope's attitude (corrected by `rotFix`) gives the camera's local rotation every
// frame, and the creatures seem to stay in place in the room while the user looks around.
// Without a gyroscope the camera keeps the rotation the scene gave it.

#include "platform/core/component.h"
#include "platform/math/quat.h"

namespace pl {
class Gyroscope;
}

namespace pellora {

class GyroCamera : public pl::ComponentOf<GyroCamera> {
    PL_COMPONENT("GyroCamera");

  public:
    // The device's gyroscope service (owned by the engine, alive as long as it), set at
    // start-up when the device has one.
    pl::Gyroscope* gyro = nullptr;
    bool gyroSupported = false;   // the device reports a gyroscope
    pl::Quat rotFix{0, 0, 0, 0};  // multiplied onto the attitude from the right
    float startY = 0;             // degrees: the camera's world yaw when first read

    // Makes "camParent" and, with a gyroscope, switches it on and turns the parent.
    void onFirstEnabled() override;
    // The camera's local rotation from the attitude.
    void onFrame() override;

  private:
    // Stores the camera's world yaw in startY.
    void ResetGyroRotation();
};

}  // namespace pellora
