/*
 * Turns parameter types and condition modes into text and back, finds parameters and states by
 * name, and appends entries to a controller. Parsing compares the text with what the naming
 * functions return, so each spelling exists once. Lookups return positions in the vectors, and
 * transitions store such positions, so states go in before the transitions that join them and must
 * keep their order afterwards. The builders hand back references into those vectors, for the
 * caller to fill in the remaining fields.
 */
#include "platform/animation/animator_controller.h"

#include <cassert>

namespace pl {

const char* animatorParameterTypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers that
    // check enum switches can point out a newly added type that has no name here.
    return "?";
}

bool animatorParameterTypeFromName(std::string_view name, AnimatorParameterType& out) {
    // A new type must join this list as well as the switch above, or its name will not parse. On
    // failure `out` keeps the caller's value.
    for (auto t : {AnimatorParameterType::Float, AnimatorParameterType::Int,
                   AnimatorParameterType::Bool, AnimatorParameterType::Trigger})
        if (name == animatorParameterTypeName(t)) {
            out = t;
            return true;
        }
    return false;
}

const char* conditionModeName(ConditionMode m) {
    switch (m) {
        case ConditionMode::If:
            return "If";
        case ConditionMode::IfNot:
            return "IfNot";
        case ConditionMode::Greater:
            return "Greater";
        case ConditionMode::Less:
            return "Less";
        case ConditionMode::Equals:
            return "Equals";
        case ConditionMode::NotEqual:
            return "NotEqual";
    }
    return "?";
}

bool conditionModeFromName(std::string_view name, ConditionMode& out) {
    // As with the types, a mode missing from this list has a name but cannot be read back.
    for (auto m : {ConditionMode::If, ConditionMode::IfNot, ConditionMode::Greater,
                   ConditionMode::Less, ConditionMode::Equals, ConditionMode::NotEqual})
        if (name == conditionModeName(m)) {
            out = m;
            return true;
        }
    return false;
}

// Exact, case-sensitive match; with duplicate names the first one declared wins.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// The reference points into `parameters`: adding another parameter may move the storage and leave
// it dangling, so finish with it first.
AnimatorParameter& AnimatorController::addBool(std::string name, bool defaultValue) {
    AnimatorParameter& p = parameters.emplace_back();
    p.name = std::move(name);
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = defaultValue;
    return p;
}

AnimatorParameter& AnimatorController::addFloat(std::string name, float defaultValue) {
    AnimatorParameter& p = parameters.emplace_back();
    p.name = std::move(name);
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = defaultValue;
    return p;
}

AnimatorParameter& AnimatorController::addInt(std::string name, int defaultValue) {
    AnimatorParameter& p = parameters.emplace_back();
    p.name = std::move(name);
    p.type = AnimatorParameterType::Int;
    p.defaultInt = defaultValue;
    return p;
}

AnimatorParameter& AnimatorController::addTrigger(std::string name) {
    AnimatorParameter& p = parameters.emplace_back();
    p.name = std::move(name);
    p.type = AnimatorParameterType::Trigger;
    return p;
}

// A null `clip` is valid and makes an empty state. The returned reference holds only until the
// next state is added.
AnimatorState& AnimatorController::addState(std::string name,
                                            std::shared_ptr<const AnimationClip> clip, float speed,
                                            bool loop) {
    AnimatorState& s = states.emplace_back();
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    s.loop = loop;
    return s;
}

AnimatorTransition& AnimatorController::addTransition(std::string_view from, std::string_view to) {
    AnimatorTransition& t = transitions.emplace_back();
    // stateIndex gives -1 for an unknown name, which equals kAnyState; the assert below therefore
    // also looks at `from` to tell a misspelt source from a deliberate any-state transition.
    t.from = from.empty() ? kAnyState : stateIndex(from);
    t.to = stateIndex(to);
    assert((t.from != kAnyState || from.empty()) &&
           "addTransition: add both states before the transition between them");
    assert(t.to >= 0 && "addTransition: add both states before the transition between them");
    return t;
}

}  // namespace pl
