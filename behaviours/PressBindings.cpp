/*
 * Turns pointer events into calls of the scene bindings, passing the engine and a label that names
 * this object; both events must be remapped together with the component.
 */
#include "behaviours/PressBindings.h"

#include "platform/core/engine.h"

namespace pellora {

void PressBindings::onPointerDown(const pl::PointerEvent&) {
    onPress.invoke(engine(), "PressBindings on " + gameObject().name());
}

void PressBindings::onPointerUp(const pl::PointerEvent&) {
    onRelease.invoke(engine(), "PressBindings on " + gameObject().name());
}

void PressBindings::remapRefs(const pl::RefRemap& remap) {
    onPress.remapRefs(remap);
    onRelease.remapRefs(remap);
}

}  // namespace pellora
