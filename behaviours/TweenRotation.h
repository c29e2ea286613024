#pragma once
// A spin with a pulsing size: when first enabled, a continuous turn about the world Z axis (one
// turn per 8 seconds, constant speed) and an endless pulse of the local scale, up by 0.5 on each
// axis in 2 seconds and back in 2 seconds. Both end with the object.

#include "platform/core/component.h"

namespace pellora {

class TweenRotation : public pl::ComponentOf<TweenRotation> {
    PL_COMPONENT("TweenRotation");

  public:
    // Starts the spin and the pulse.
    void onFirstEnabled() override;
};

}  // namespace pellora
