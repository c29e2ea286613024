#pragma once
// A blinking picture: the opacity of the picture widget on this object runs up and down by a
// fixed step every frame, so the blink follows the frame rate (25 frames up, 25 down with the
// default step). The opacity is not clamped: it overshoots 1 and 0 by less than one step.

#include "platform/core/component.h"

namespace pellora {

class FlipFlop : public pl::ComponentOf<FlipFlop> {
    PL_COMPONENT("FlipFlop");

  public:
    float yanipSonmeHizi = 0.04f;  // change of opacity per frame
    float m_Transparancy = 0;      // current opacity, 0 transparent .. 1 opaque
    bool renkKoyult = false;       // true while the opacity rises; set true when first enabled

    // The blink starts rising.
    void onFirstEnabled() override;
    // One blink step, then the picture's opacity.
    void onFrame() override;
};

// One blink step shared with FlipFlopTwo: rises (or falls) by `step` and turns at 1 (or 0).
void blinkStep(float& transparancy, bool& rising, float step);

}  // namespace pellora
