#include "platform/device/internal/gyroscope_view.h"

namespace pl {

namespace {
Quat mountParent() {
    return Quat::euler(kViewMountEuler);
}
}  // namespace

Quat attitudeForView(Quat view) {
    return (mountParent().inverse() * view * kViewMountFix.inverse()).normalized();
}

Quat viewForAttitude(Quat attitude) {
    return (mountParent() * attitude * kViewMountFix).normalized();
}

Quat viewFromYawPitch(float yawDeg, float pitchDeg) {
    // Euler x is a downward pitch in this frame.
    return Quat::euler(-pitchDeg, yawDeg, 0);
}

}  // namespace pl
