/*
 * Remembers a press until its release, and invokes onClick for a click if the button is
 * interactable at that moment.
 */
#include "platform/ui/button.h"

#include "platform/core/engine.h"
#include "platform/ui/internal/ui_tree.h"

namespace pl {

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && interactableInGroups(gameObject());
}

void Button::onPointerDown(const PointerEvent&) {
    pressed_ = isInteractable();
}

void Button::onPointerUp(const PointerEvent&) {
    pressed_ = false;
}

void Button::onPointerClick(const PointerEvent&) {
    // Asked afresh, since the state may have changed after the press.
    if (!isInteractable()) return;
    onClick.invoke(engine(), "Button on " + gameObject().name());
}

}  // namespace pl
