/*
 * Forwards a component's requests to the engine it reaches through its object: routines, named
 * calls, the log, the clock and random numbers. Whatever goes through engine() therefore needs an
 * attached component. setEnabled also works before attachment, when it only stores the flag for
 * the engine to read later.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace pl {

// The object pointer, the created, started and live flags and the list slots keep their defaults,
// so a clone goes through its own attachment and lifecycle instead of inheriting the original's
// place in the hook lists.
Component::Component(const Component& o) : Handleable(o), enabled_(o.enabled_), hooks_(o.hooks_) {}

GameObject& Component::gameObject() const {
    assert(object_ && "component is not attached: add it with GameObject::addComponent");
    return *object_;
}

Engine& Component::engine() const {
    return gameObject().engine();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) engine().componentEnabledChanged(*this);
}

const OperationTable& Component::operations() const {
    static const OperationTable none;
    return none;
}

bool Component::call(std::string_view name, const Value& arg) {
    return engine().callOperation(*this, name, arg);
}

RoutineId Component::startRoutine(Routine routine) {
    return engine().routines().start(*this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    engine().routines().stop(id);
}
void Component::stopAllRoutines() {
    engine().routines().stopAll(*this);
}
bool Component::isRoutineRunning(RoutineId id) const {
    return engine().routines().running(id);
}

void Component::invoke(std::string_view name, float delay) {
    engine().calls().schedule(*this, name, delay, -1);
}
void Component::invokeRepeating(std::string_view name, float delay, float period) {
    engine().calls().schedule(*this, name, delay, period);
}
void Component::cancelInvoke() {
    engine().calls().cancel(*this, {});
}
void Component::cancelInvoke(std::string_view name) {
    engine().calls().cancel(*this, name);
}
bool Component::isInvoking(std::string_view name) const {
    return engine().calls().pending(*this, name);
}

void Component::log(std::string_view line) const {
    engine().log().write(line);
}
const Time& Component::time() const {
    return engine().time();
}
Random& Component::random() const {
    return engine().random();
}

}  // namespace pl
