#include "app/LongPress.h"

#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace pellora {

void LongPress::onPointerDown(const pl::PointerEvent&) {
    holding_ = true;
    fired_ = false;
    pressedAt_ = time().unscaledTime();
}

void LongPress::onPointerUp(const pl::PointerEvent&) {
    holding_ = false;
    // Up handlers run before the click: a press that already did its long work is no tap.
    if (fired_) {
        setClicks(false);
        swallowing_ = true;
    }
    fired_ = false;
}

void LongPress::onFrame() {
    if (swallowing_) {
        swallowing_ = false;
        setClicks(true);
    }
    if (holding_ && !fired_ && time().unscaledTime() - pressedAt_ >= seconds) {
        fired_ = true;
        onLongPress.invoke(engine(), gameObject().name());
    }
}

void LongPress::onDisabled() {
    holding_ = fired_ = false;
    if (swallowing_) setClicks(true);
    swallowing_ = false;
}

void LongPress::setClicks(bool on) {
    if (pl::Button* b = getComponent<pl::Button>()) b->interactable = on;
}

}  // namespace pellora
