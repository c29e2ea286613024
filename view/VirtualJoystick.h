#pragma once
// The on-screen stick that slides the placement plane. Its two readings are speeds per frame.
//
// Stand-in until the touch controls land: the stick is never deflected, so both readings are the
// platform's input axes divided by 3, which rest at 0.

#include "platform/core/component.h"

namespace pellora {

class VirtualJoystick : public pl::ComponentOf<VirtualJoystick> {
  public:
    // The horizontal reading: the input axis "Horizontal" / 3.
    float Horizontal() const;
    // The vertical reading: the input axis "Vertical" / 3.
    float Vertical() const;
};

}  // namespace pellora
