#pragma once
// Components: the behaviour attached to scene objects. The engine calls the lifecycle hooks below;
// app components override the ones they need (override them as public members).
//
// Hook order, parents and children: when a subtree becomes active (created active, shown, or a
// scene or template copy finished building), objects are visited parent first, then children in
// order, and on each object its components in the order they were added: onCreated (once, on
// first activation), then onEnabled. Hiding a subtree visits in the same order with onDisabled.
// Destruction (at the end of the frame) calls onDisabled for every live component of the subtree
// in that order, then onDestroyed for every component that had onCreated. onFirstEnabled runs at
// the start of the first frame after a component was first enabled, before its first onFrame.
// onFrame, onFixedStep and onLate run in the order the components were enabled.

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/handle.h"
#include "platform/core/operations.h"

namespace pl {

class Engine;
class GameObject;
class Routine;
class Time;
class Random;

using RoutineId = std::uint64_t;

// What a trigger contact tells each of the two objects about the other.
struct TriggerContact {
    Ref<GameObject> other;         // the other collider's object
    Ref<Component> otherCollider;  // the other collider
    std::string otherTag;          // the other object's tag
};

class Component : public Handleable {
  public:
    Component() = default;
    Component(const Component& o);  // copies the enabled flag; the copy starts unattached
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const;
    Engine& engine() const;
    // The first component of type T on this component's object, or null.
    template <class T>
    T* getComponent() const;

    bool enabled() const { return enabled_; }
    // Enables or disables this component; hooks fire when the effective state changes.
    void setEnabled(bool on);
    // True while the component is enabled and its object and all ancestors are active.
    bool isActiveAndEnabled() const { return live_; }

    // Lifecycle hooks.
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onFirstEnabled() {}
    virtual void onFrame() {}
    virtual void onFixedStep() {}
    virtual void onLate() {}
    virtual void onDisabled() {}
    virtual void onDestroyed() {}
    virtual void onTriggerBegin(const TriggerContact&) {}
    virtual void onApplicationPause(bool /*paused*/) {}

    // The class's name as it declares it with PL_COMPONENT ("SelectPlanePlacer"), for
    // scenarios, bindings and logs.
    virtual std::string_view typeName() const = 0;
    // A copy of this component's settings, for template copies.
    virtual std::unique_ptr<Component> clone() const = 0;
    // Redirects references into a copied tree to the copies; override when holding Refs.
    virtual void remapRefs(const RefRemap&) {}
    // The operations callable by name; none by default.
    virtual const OperationTable& operations() const;

    // Calls operation `name` with `arg` (converted to its parameter type). False, with a log
    // line, when there is no such operation or the argument does not fit.
    bool call(std::string_view name, const Value& arg = {});

    // Routines owned by this component: the first step runs at once. A routine ends when this
    // component's object is destroyed or hidden.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    bool isRoutineRunning(RoutineId id) const;

    // Calls operation `name` after `delaySeconds` of game time, on a later frame. Ended with the
    // component.
    void invoke(std::string_view name, float delaySeconds);
    void invokeRepeating(std::string_view name, float delaySeconds, float periodSeconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;

    void log(std::string_view line) const;
    const Time& time() const;
    Random& random() const;

    // Which per-frame hooks the class overrides (set by ComponentOf).
    enum Hook : std::uint8_t { kFrameHook = 1, kFixedHook = 2, kLateHook = 4 };
    std::uint8_t hookMask() const { return hooks_; }

  protected:
    void setHookMask(std::uint8_t m) { hooks_ = m; }

  private:
    friend class Engine;
    friend class GameObject;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // onCreated ran
    bool started_ = false;  // onFirstEnabled ran
    bool live_ = false;     // enabled and active in the hierarchy
    bool dying_ = false;
    std::uint8_t hooks_ = kFrameHook | kFixedHook | kLateHook;
    std::int32_t listSlot_[3] = {-1, -1, -1};
};

// Names a component class where it is declared, as the first line of its body:
//
//   class SelectPlanePlacer : public pl::ComponentOf<SelectPlanePlacer> {
//       PL_COMPONENT("SelectPlanePlacer");
//     public:
//
// The literal is the name bindings ("SelectPlanePlacer.PlaceNow"), scenarios and logs use, so
// renaming the class keeps them working; changing the literal is a change of every stored name.
// It leaves the class body in its public section.
#define PL_COMPONENT(name)                              \
  public:                                               \
    static constexpr std::string_view componentName() { \
        return name;                                    \
    }                                                   \
    static_assert(sizeof(name) > 1, "a component's name is a non-empty string literal")

namespace detail {
template <class D>
concept NamedComponent = requires {
    { D::componentName() } -> std::convertible_to<std::string_view>;
};

// True when D declares its own name: one inherited from a named base class does not count.
template <class D, class Base>
constexpr bool namesItself() {
    if constexpr (!NamedComponent<D>)
        return false;
    else if constexpr (NamedComponent<Base>)
        return D::componentName() != Base::componentName();
    else
        return true;
}

template <class D>
constexpr std::uint8_t hookMaskOf() {
    std::uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&D::onFrame), void (Component::*)()>)
        m |= Component::kFrameHook;
    if constexpr (!std::is_same_v<decltype(&D::onFixedStep), void (Component::*)()>)
        m |= Component::kFixedHook;
    if constexpr (!std::is_same_v<decltype(&D::onLate), void (Component::*)()>)
        m |= Component::kLateHook;
    return m;
}
}  // namespace detail

// Base for concrete components: `class Foo : public pl::ComponentOf<Foo>` with
// `PL_COMPONENT("Foo");` as the first line of its body. Gives the type name, the copy used by
// templates and the per-frame hook mask. For a shared base class B with its own fields, write
// `class Foo : public pl::ComponentOf<Foo, B>` where B derives Component.
template <class D, class Base = Component>
class ComponentOf : public Base {
  public:
    ComponentOf() { this->setHookMask(detail::hookMaskOf<D>()); }
    ComponentOf(const ComponentOf& o) : Base(o) { this->setHookMask(detail::hookMaskOf<D>()); }
    std::string_view typeName() const override {
        static_assert(detail::namesItself<D, Base>(),
                      "a component class names itself: write PL_COMPONENT(\"ClassName\"); as the "
                      "first line of its body (see docs/architecture.md, adding a component)");
        if constexpr (detail::namesItself<D, Base>())
            return D::componentName();
        else
            return {};
    }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<D>(static_cast<const D&>(*this));
    }
};

}  // namespace pl

#include "platform/core/game_object.h"

template <class T>
T* pl::Component::getComponent() const {
    return object_ ? object_->getComponent<T>() : nullptr;
}
