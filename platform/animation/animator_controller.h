#pragma once
// Animator controllers: the state machine asset that many animators share. Parameters (with
// types and defaults, in declaration order), states (a clip, a speed, a loop flag and per-state
// behaviour prototypes) and transitions (conditions on parameters, an optional exit time and a
// crossfade). Plain values: built in code or filled from the creature catalogue. Do not change a
// controller while animators use it; give them a new one instead.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/animation/state_machine_behaviour.h"

namespace pl {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// "Float", "Int", "Bool" or "Trigger".
const char* animatorParameterTypeName(AnimatorParameterType t);
// The type named `name` (as above); false for any other text.
bool animatorParameterTypeFromName(std::string_view name, AnimatorParameterType& out);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;    // Float
    int defaultInt = 0;        // Int
    bool defaultBool = false;  // Bool and Trigger
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // none: an empty state, 1 s long, poses nothing
    float speed = 1;                            // playback rate; negative plays backwards
    bool loop = true;                           // false: the pose holds the clip's last frame
    // Optional Float parameter that multiplies `speed` (empty: none).
    std::string speedParameter;
    // Prototypes: every animator that uses this controller plays its own clones.
    std::vector<std::shared_ptr<const StateMachineBehaviour>> behaviours;
};

enum class ConditionMode {
    If,        // Bool or Trigger is set
    IfNot,     // Bool or Trigger is not set
    Greater,   // Float or Int greater than the threshold
    Less,      // Float or Int less than the threshold
    Equals,    // Int (or Float) equal to the threshold
    NotEqual,  // Int (or Float) not equal to the threshold
};

// "If", "IfNot", "Greater", "Less", "Equals" or "NotEqual".
const char* conditionModeName(ConditionMode m);
// The mode named `name` (as above); false for any other text.
bool conditionModeFromName(std::string_view name, ConditionMode& out);

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

inline constexpr int kAnyState = -1;

struct AnimatorTransition {
    int from = kAnyState;                       // state index, or kAnyState
    int to = 0;                                 // state index
    std::vector<AnimatorCondition> conditions;  // all must hold
    // With an exit time the transition waits until the source state's normalized time reaches
    // `exitTime` (below 1 in a looping state: the same fraction of every loop).
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;  // crossfade, seconds; 0 switches at once
    float offset = 0;    // normalized time at which the destination starts
    // A transition from any state may restart the state it leads to only with this flag.
    bool canTransitionToSelf = false;
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    // In priority order: from any state first as declared, then from the current state as
    // declared; the first whose conditions hold wins.
    std::vector<AnimatorTransition> transitions;

    // Index of the parameter or state named `name`, or -1.
    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;

    // Builders for code and tests; each returns the new entry.
    AnimatorParameter& addBool(std::string name, bool defaultValue = false);
    AnimatorParameter& addFloat(std::string name, float defaultValue = 0);
    AnimatorParameter& addInt(std::string name, int defaultValue = 0);
    AnimatorParameter& addTrigger(std::string name);
    AnimatorState& addState(std::string name, std::shared_ptr<const AnimationClip> clip = {},
                            float speed = 1, bool loop = true);
    // A transition between states named `from` and `to` (`from` empty: any state). Asserts that
    // both exist: name them after adding the states.
    AnimatorTransition& addTransition(std::string_view from, std::string_view to);
};

}  // namespace pl
