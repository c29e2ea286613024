/*
 * Carries out one scene binding through the engine's operation tables and re-points copied
 * bindings; UiEvent loops over its list with these two functions.
 */
#include "platform/ui/ui_event.h"

#include "platform/core/engine.h"

namespace pl {

void invokeBinding(Engine& engine, std::string_view owner, const Binding& b, const Value& value) {
    GameObject* target = b.target.get();
    if (!target) {
        engine.log().write("ui: " + std::string(owner) + ": the binding " + b.operation +
                           " has no target; skipped");
        return;
    }
    // An event without a value passes monostate, so even with passEventValue set the fixed
    // argument is used.
    const bool useValue = b.passEventValue && !std::holds_alternative<std::monostate>(value);
    engine.callOperation(*target, b.operation, useValue ? value : b.argument);
}

void remapBinding(const RefRemap& remap, Binding& b) {
    remap(b.target);
    if (auto* object = std::get_if<Ref<GameObject>>(&b.argument)) remap(*object);
}

}  // namespace pl
