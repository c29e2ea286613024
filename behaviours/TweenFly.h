#pragma once
// A shaking flight: when first enabled, a 100-second position shake (5 units on each axis, 20
// shakes, 5 degrees of randomness, fading out) as the only step of a sequence that restarts from
// the beginning forever. Ends with the object.

#include "platform/core/component.h"

namespace pellora {

class TweenFly : public pl::ComponentOf<TweenFly> {
    PL_COMPONENT("TweenFly");

  public:
    // Starts the endless shake.
    void onFirstEnabled() override;
};

}  // namespace pellora
