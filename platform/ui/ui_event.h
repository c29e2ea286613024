#pragma once
// The event lists of buttons and sliders: bindings set in scenes (an operation called by name on
// a target object, with at most one argument) and callbacks added by code (a Signal; a
// component's callback is made with pl::whileAlive). Bindings are copied
// with templates and re-pointed into the copy; code callbacks belong to the instance they were
// added to and are not copied.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "platform/core/value.h"

namespace pl {

class Engine;
class GameObject;

// One scene binding: `operation` ("Component.Operation", or "GameObject.SetActive") called on
// `target` through the engine's operation tables.
struct Binding {
    Ref<GameObject> target;
    std::string operation;
    Value argument;               // the fixed argument (none, int, float, bool, string, object)
    bool passEventValue = false;  // give the event's own value (a slider's value) instead
};

// Calls one binding; logs (naming `owner`) and skips it when its target is gone.
void invokeBinding(Engine& engine, std::string_view owner, const Binding& b, const Value& value);

// Redirects the binding's target and object argument into a copied tree.
void remapBinding(const RefRemap& remap, Binding& b);

// An event with no argument (UiEvent<>) or one (UiEvent<float>).
template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "UiEvent carries at most one value");

  public:
    std::vector<Binding> bindings;

    UiEvent() = default;
    UiEvent(const UiEvent& o) : bindings(o.bindings) {}  // code callbacks stay behind
    UiEvent& operator=(const UiEvent& o) {
        bindings = o.bindings;
        return *this;
    }

    // Adds a code callback, called after the bindings in the order added.
    void addListener(std::function<void(Args...)> fn) { listeners_.add(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls every binding, then every callback. Lists changed meanwhile take effect next time.
    void invoke(Engine& engine, std::string_view owner, Args... args) const {
        const auto bindingsNow = bindings;
        const auto listenersNow = listeners_;
        Value value;
        if constexpr (sizeof...(Args) == 1) value = Value(args...);
        for (const Binding& b : bindingsNow)
            invokeBinding(engine, owner, b, value);
        listenersNow.fire(args...);
    }

    void remapRefs(const RefRemap& remap) {
        for (Binding& b : bindings)
            remapBinding(remap, b);
    }

  private:
    Signal<void(Args...)> listeners_;
};

}  // namespace pl
