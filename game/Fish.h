#pragma once
// A free swimmer driven by physics: pushed toward a target near the scene's origin, facing its
// direction of travel. It pushes from its per-frame step, not from the fixed step.

#include "platform/core/component.h"

namespace pl {
class Rigidbody;
}

namespace pellora {

class Fish : public pl::ComponentOf<Fish> {
    PL_COMPONENT("Fish");

  public:
    pl::Ref<pl::Rigidbody> body;  // the object's own body, found at start
    pl::Vec3 Target;              // the point it is pushed toward

    // Finds the body; the first target is the fish's own position.
    void onFirstEnabled() override;
    // Retarget when within 30, face the way of travel, push toward the target.
    void onFrame() override;

    void remapRefs(const pl::RefRemap& remap) override;
};

}  // namespace pellora
