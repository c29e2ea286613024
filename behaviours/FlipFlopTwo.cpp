/*
 * Drives a text's opacity with the shared blinkStep; the step is taken even when the object has no
 * text widget, so the phase keeps moving.
 */
#include "behaviours/FlipFlopTwo.h"

#include "behaviours/FlipFlop.h"
#include "platform/ui/text.h"

namespace pellora {

void FlipFlopTwo::onFirstEnabled() {
    renkKoyult = true;
}

void FlipFlopTwo::onFrame() {
    blinkStep(m_Transparancy, renkKoyult, yanipSonmeHizi);
    if (auto* text = getComponent<pl::Text>()) {
        const pl::Color c = text->color;
        text->color = pl::Color(c.r, c.g, c.b, m_Transparancy);
    }
}

}  // namespace pellora
