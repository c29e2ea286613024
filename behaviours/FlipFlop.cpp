/*
 * Steps an opacity once per frame and writes it into the picture's colour, leaving red, green and
 * blue as they are.
 */
#include "behaviours/FlipFlop.h"

#include "platform/ui/image.h"

namespace pellora {

void blinkStep(float& transparancy, bool& rising, float step) {
    if (rising) {
        transparancy += step;
        // The value past the limit is kept and only the direction changes: 0.98 plus 0.04 gives
        // 1.02, and the next call returns to 0.98.
        if (transparancy >= 1) rising = false;
    } else {
        transparancy -= step;
        if (transparancy <= 0) rising = true;
    }
}

void FlipFlop::onFirstEnabled() {
    renkKoyult = true;
}

void FlipFlop::onFrame() {
    blinkStep(m_Transparancy, renkKoyult, yanipSonmeHizi);
    if (auto* image = getComponent<pl::Image>()) {
        const pl::Color c = image->color;
        image->color = pl::Color(c.r, c.g, c.b, m_Transparancy);
    }
}

}  // namespace pellora
