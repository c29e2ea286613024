#include "view/CameraFollowController.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/math/quat.h"

namespace pellora {

void CameraFollowController::onFixedStep() {
    LookAtTarget();
    MoveToTarget();
}

void CameraFollowController::LookAtTarget() {
    if (!objectToFollow) return;
    pl::GameObject& self = gameObject();
    // 1. Toward the target, from where the camera stands before this step's move.
    const pl::Vec3 d = objectToFollow->position() - self.position();
    // No defined look rotation: on the target, or straight above or below it.
    if (pl::cross(d, pl::Vec3::up()).lengthSquared() <=
        1e-10f * std::max(d.lengthSquared(), 1e-30f))
        return;
    // 2. The rotation that looks along d, upright.
    const pl::Quat desired = pl::Quat::lookRotation(d, pl::Vec3::up());
    // 3. Part of the way there.
    const float t = std::clamp(lookSpeed * time().fixedDeltaTime(), 0.0f, 1.0f);
    self.setRotation(pl::nlerp(self.rotation(), desired, t));
}

pl::Vec3 CameraFollowController::goal() const {
    if (!objectToFollow) return gameObject().position();
    const pl::GameObject& t = *objectToFollow;
    return t.position() + t.forward() * offset.z + t.right() * offset.x + t.up() * offset.y;
}

void CameraFollowController::MoveToTarget() {
    if (!objectToFollow) return;
    pl::GameObject& self = gameObject();
    // 1. The goal in the target's frame; 2. the share of the way; 3. the move.
    const pl::Vec3 g = goal();
    const float k = std::clamp(followSpeed * time().fixedDeltaTime(), 0.0f, 1.0f);
    const pl::Vec3 p = self.position();
    self.setPosition(p + (g - p) * k);
}

const pl::OperationTable& CameraFollowController::operations() const {
    static const pl::OperationTable table{
        pl::op("LookAtTarget", &CameraFollowController::LookAtTarget),
        pl::op("MoveToTarget", &CameraFollowController::MoveToTarget)};
    return table;
}

}  // namespace pellora
