/*
 * Turns the object by the rate times the frame's duration, so the speed does not depend on the
 * frame rate.
 */
#include "behaviours/Rotation.h"

#include "platform/core/engine.h"

namespace pellora {

namespace {
constexpr float kDegreesPerSecondPerSetting = 240;
}

void Rotation::onFrame() {
    gameObject().rotate(
        pl::Vec3{0, rotationsPerMinute * kDegreesPerSecondPerSetting * time().deltaTime(), 0});
}

}  // namespace pellora
