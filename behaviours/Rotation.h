#pragma once
// A steady spin about the object's own Y axis, per frame in game time. The rate is
// rotationsPerMinute x 240 degrees per second (not x 6): the default 10 turns 2400 degrees a
// second, 40 degrees a frame at 60 frames per second.

#include "platform/core/component.h"

namespace pellora {

class Rotation : public pl::ComponentOf<Rotation> {
    PL_COMPONENT("Rotation");

  public:
    float rotationsPerMinute = 10;  // spin setting; degrees per second = this x 240

    // Turns by this frame's share of the spin.
    void onFrame() override;
};

}  // namespace pellora
