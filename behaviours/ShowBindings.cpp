/*
 * Carries a showing from onEnabled to the next onFrame through one flag, cleared before the call
 * so that a showing caused by the bindings themselves is kept for a later frame.
 */
#include "behaviours/ShowBindings.h"

#include "platform/core/engine.h"

namespace pellora {

void ShowBindings::onEnabled() {
    pending_ = true;
}

void ShowBindings::onFrame() {
    if (!pending_) return;
    pending_ = false;
    onShown.invoke(engine(), "ShowBindings on " + gameObject().name());
}

}  // namespace pellora
