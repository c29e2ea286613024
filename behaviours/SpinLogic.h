#pragma once
// Drag to spin: while the primary pointer is held, the object turns about its own up axis by
// the change of the horizontal pointer movement "Mouse X". The last value is stored negated, so
// a steady drag of a per frame turns 2|a| degrees a frame, negative for a drag to the right.
// The turn depends only on the pointer, so it works while the game is paused; it stops at once
// on release.

#include "platform/core/component.h"

namespace pellora {

class SpinLogic : public pl::ComponentOf<SpinLogic> {
    PL_COMPONENT("SpinLogic");

  public:
    float f_lastX = 0;    // the negative of the last "Mouse X" value
    float f_difX = 0.5f;  // the turn of the current frame, degrees

    // Notes (once) when there is no input service to read.
    void onFirstEnabled() override;
    // Press, drag and release.
    void onFrame() override;
};

}  // namespace pellora
