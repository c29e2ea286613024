#include "view/GyroCamera.h"

#include "platform/core/engine.h"
#include "platform/device/gyroscope.h"

namespace pellora {

void GyroCamera::onFirstEnabled() {
    // 1. Whether the device has a gyroscope.
    auto* service = engine().services().find<pl::Gyroscope>();
    gyroSupported = service && service->supported();

    // 2. "camParent" at the camera's position becomes its parent; the camera stays in place.
    pl::GameObject& self = gameObject();
    pl::GameObject& camParent = engine().createObject("camParent");
    camParent.setPosition(self.position());
    self.setParent(&camParent, true);

    // 3. With a gyroscope: switch it on, turn the parent once, set the correction.
    if (gyroSupported) {
        gyro = service;
        gyro->setEnabled(true);
        camParent.setRotation(pl::Quat::euler(90, 100, 0));
        rotFix = pl::Quat(0, 0, 1, 0);
    }
}

void GyroCamera::onFrame() {
    // 3. Without a gyroscope nothing is read.
    if (!gyroSupported || !gyro) return;
    // 1. The yaw is recorded once.
    if (startY == 0) ResetGyroRotation();
    // 2. The attitude, corrected on the right, is the camera's rotation under camParent.
    gameObject().setLocalRotation(gyro->attitude() * rotFix);
}

void GyroCamera::ResetGyroRotation() {
    startY = gameObject().eulerAngles().y;
}

}  // namespace pellora
