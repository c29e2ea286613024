#pragma once
// A blinking text: the same blink as FlipFlop, on the text widget of this object.

#include "platform/core/component.h"

namespace pellora {

class FlipFlopTwo : public pl::ComponentOf<FlipFlopTwo> {
    PL_COMPONENT("FlipFlopTwo");

  public:
    float yanipSonmeHizi = 0.04f;  // change of opacity per frame
    float m_Transparancy = 0;      // current opacity, 0 transparent .. 1 opaque
    bool renkKoyult = false;       // true while the opacity rises; set true when first enabled

    // The blink starts rising.
    void onFirstEnabled() override;
    // One blink step, then the text's opacity.
    void onFrame() override;
};

}  // namespace pellora
