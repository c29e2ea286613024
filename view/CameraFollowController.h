#pragma once
// Makes the object it sits on (a camera) chase a target: at every fixed step it turns part of
// the way toward the target and glides part of the way toward a point held at `offset` in the
// target's own frame (x right, y up, z forward). With the defaults and a fixed step of 0.02 s
// each step closes 20 % of the distance and of the turn.

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace pellora {

class CameraFollowController : public pl::ComponentOf<CameraFollowController> {
    PL_COMPONENT("CameraFollowController");

  public:
    pl::Ref<pl::GameObject> objectToFollow;  // the target
    pl::Vec3 offset;                         // along the target's right, up and forward axes
    float followSpeed = 10;                  // per second
    float lookSpeed = 10;                    // per second

    // Turns toward the target, then moves toward the offset point.
    void onFixedStep() override;
    // Turns part of the way to look at the target with the world's up as up. A target on the
    // camera's own position, or straight above or below it, gives no look direction: the
    // camera then keeps its rotation.
    void LookAtTarget();
    // Moves part of the way to the offset point.
    void MoveToTarget();
    // The point the camera heads for: the target's position plus `offset` along its axes.
    pl::Vec3 goal() const;

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override { remap(objectToFollow); }
};

}  // namespace pellora
