/*
 * Each frame turns the object first and then steps along its new forward, so a turn already bends
 * that frame's step.
 */
#include "view/StickDrive.h"

#include "platform/core/engine.h"
#include "view/VirtualJoystick.h"

namespace pellora {

namespace {
constexpr float kFullReading = 1.0f / 3;  // a stick pushed to its edge reads a third
}

void StickDrive::onFirstEnabled() {
    start_ = gameObject().position();
}

void StickDrive::onFrame() {
    pl::GameObject& self = gameObject();
    const float dt = time().deltaTime();
    // A reading of 1/6 is half a push: 45 degrees a second at the default 90.
    if (auto* s = steer ? steer->getComponent<VirtualJoystick>() : nullptr)
        self.rotate(pl::Vec3::up(), s->Horizontal() / kFullReading * turnDegrees * dt);
    if (auto* d = drive ? drive->getComponent<VirtualJoystick>() : nullptr) {
        pl::Vec3 next =
            self.position() + self.forward() * (d->Vertical() / kFullReading * speed * dt);
        const pl::Vec3 away = next - start_;
        // With range 3, a point 4 away is pulled back to 3 in the same direction.
        if (away.length() > range) next = start_ + away.normalized() * range;
        self.setPosition(next);
    }
}

void StickDrive::remapRefs(const pl::RefRemap& remap) {
    remap(steer);
    remap(drive);
}

}  // namespace pellora
