#pragma once
// The Animator component: plays a shared AnimatorController on its object. It holds this
// object's parameter values, the playing state of layer 0 (the only layer), its own clones of
// the state behaviours and the parts its clips pose (found by path below its object).
//
// One animation update (AnimationSystem, step 7 of the frame, for every live animator):
//   1. transitions: from any state first, then from the playing state, each in declaration
//      order; the first whose conditions hold (and whose exit time has come) starts, and the
//      triggers its conditions use are consumed. At most one transition per update.
//   2. the playing state advances: normalized time += dt x speed / length.
//   3. behaviours: onStateExit of the state left, onStateEnter of the state started, then
//      onStateUpdate of the playing state (every update, the entering one included).
//   4. clip events whose time the playing state passed in this update, in time order (once per
//      loop; on the update a state starts, an event at its start time fires too).
//   5. the clip pose is written to the parts.
// A crossfade only blends the pose: the state left gets its exit at the start of the fade and no
// further behaviour calls or events, while its pose fades out over the transition's duration.
// play() and transitions to the playing state restart it: exit, then enter again.
// When the animator is disabled the playing state's behaviours get their exit; enabled again it
// starts over from the default state with default parameters (unless keepStateOnDisable).
// Every property (position, rotation, scale) of a part that some state of the controller
// animates is written on every update; a state that leaves it alone puts back the rest value
// the part had when the animator first posed it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_state_info.h"
#include "platform/core/component.h"

namespace pl {

class Animator : public ComponentOf<Animator> {
    PL_COMPONENT("Animator");

  public:
    float speed = 1;                  // multiplies every state's speed
    bool keepStateOnDisable = false;  // true: state and parameters survive a disable

    Animator() = default;
    // Copies the controller and settings (and the parts' rest pose); the copy starts afresh.
    Animator(const Animator& o);
    ~Animator() override;

    // Uses `controller` from now on: default parameter values, the default state, fresh clones
    // of the behaviours. From inside a behaviour or event it takes effect after the update.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters in declaration order, with their names, types and defaults.
    int parameterCount() const { return static_cast<int>(params_.size()); }
    std::span<const AnimatorParameter> parameters() const;

    // Parameter values by name. An unknown name or a parameter of another type logs a line
    // ("animator: ...") and changes nothing; getters then read false / 0.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    // A trigger stays set until a transition that tests it starts (or resetTrigger).
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // The state layer 0 plays (after play() or a transition: the new state at once).
    AnimatorStateInfo currentState(int layer = 0) const;
    // True while a crossfade blends the pose of the state left into the current one.
    bool isInTransition(int layer = 0) const;
    // Plays state `name` (or the state whose stringToHash is `hash`) from `normalizedTime`;
    // the playing state itself restarts (exit and enter at the next update). False, with a log
    // line, for an unknown state.
    bool play(std::string_view name, int layer = 0, float normalizedTime = 0);
    bool play(int hash, int layer = 0, float normalizedTime = 0);
    // Like play(), blending the pose from the state left over `seconds`.
    bool crossFade(std::string_view name, float seconds, int layer = 0, float normalizedTime = 0);
    // The hash that play(int) and AnimatorStateInfo::nameHash use (32-bit FNV-1a).
    static int stringToHash(std::string_view text);

    // This animator's clone of a behaviour of type T: on state `state`, or on any state.
    template <class T>
    T* getBehaviour(std::string_view state = {}) const;

    // One animation update of `dt` seconds of game time (the AnimationSystem calls it).
    void update(float dt);

    void onEnabled() override;
    void onDisabled() override;
    // For bindings and scenarios: "Play", "SetTrigger" and "ResetTrigger", each with a name.
    const OperationTable& operations() const override;

  private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct BoundCondition {
        int param;
        ConditionMode mode;
        float threshold;
    };
    struct BoundTransition {
        int to;
        int condBegin, condEnd;
        bool hasExitTime;
        float exitTime;
        float duration;
        float offset;
        bool toSelf;
    };
    struct BoundCurve {
        const PartCurves* curves;
        int part;
    };
    struct BoundState {
        int hash;
        float length;  // seconds of one pass
        int speedParam;
        int behaviourBegin, behaviourEnd;
        int transitionBegin, transitionEnd;
        int curveBegin, curveEnd;
        const AnimationClip* clip;
    };
    struct Part {
        std::string path;
        Ref<GameObject> object;
        bool resolved = false;
        bool haveRest = false;
        bool position = false, rotation = false, scale = false;  // animated by some state
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale = Vec3::one();
    };
    struct Pose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };

    // Takes `controller`: parameters, states, transitions and behaviour clones; content problems
    // are logged when `report`.
    void bind(std::shared_ptr<const AnimatorController> controller, bool report);
    void warn(const std::string& what) const;
    void bindState(int index);
    void bindTransitions();
    void resetParameters();
    void resetState();
    // Index of parameter `name` of `type` (a trigger also passes for a bool reader), or -1 with
    // a log line naming `op`.
    int findParameter(std::string_view name, AnimatorParameterType type, const char* op,
                      bool triggerToo = false) const;
    // Switches the playing state; `fadeSeconds` > 0 blends from the state left.
    void startState(int state, double normalizedTime, float fadeSeconds);
    const BoundTransition* pickTransition() const;
    bool holds(const BoundTransition& t) const;
    bool exitTimeReached(const BoundTransition& t) const;
    void startTransition(const BoundTransition& t);
    float stateSpeed(int state) const;
    AnimatorStateInfo infoOf(int state, double normalizedTime) const;
    void callEnter(int state);
    void callUpdate(int state);
    void callExit(int state, double normalizedTime);
    void fireEvents(int state, double from, double to, bool inclusive);
    bool fireEvent(const AnimationEvent& e);
    void resolveParts();
    void samplePose(int state, double normalizedTime, std::vector<Pose>& out) const;
    void applyPose();
    void Play(std::string_view name) { play(name); }
    void SetTrigger(std::string_view name) { setTrigger(name); }
    void ResetTrigger(std::string_view name) { resetTrigger(name); }

    std::shared_ptr<const AnimatorController> controller_;
    std::span<const AnimatorParameter> params_;
    std::vector<ParamValue> values_;
    std::vector<BoundState> states_;
    std::vector<BoundCondition> conditions_;
    std::vector<BoundTransition> transitions_;
    int anyTransitionEnd_ = 0;  // transitions_[0, anyTransitionEnd_) leave from any state
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;
    std::vector<BoundCurve> curves_;
    std::vector<Part> parts_;
    std::vector<Pose> pose_, fadePose_;
    int defaultState_ = -1;

    // Layer 0.
    int current_ = -1;
    double time_ = 0;               // normalized time of the playing state
    double prevTime_ = 0;           // before the last advance
    int entered_ = -1;              // the state whose enter ran and whose exit did not yet
    double leftTime_ = 0;           // normalized time of `entered_` when it was left
    bool restart_ = false;          // the playing state was (re)started since the last update
    bool eventsFromStart_ = false;  // the next event window includes its start
    int fadeFrom_ = -1;
    double fadeTime_ = 0;
    float fadeElapsed_ = 0, fadeDuration_ = 0;
    std::uint32_t serial_ = 0;  // counts state changes, to notice them from callbacks

    int callbackDepth_ = 0;      // inside behaviour or event calls
    bool partsPending_ = false;  // parts are found on the first pose after a bind
    bool report_ = true;
    bool needsReset_ = false;
    bool updating_ = false;
    bool controllerPending_ = false;
    std::shared_ptr<const AnimatorController> pendingController_;
};

template <class T>
T* Animator::getBehaviour(std::string_view state) const {
    int begin = 0, end = static_cast<int>(behaviours_.size());
    if (!state.empty()) {
        const int s = controller_ ? controller_->stateIndex(state) : -1;
        if (s < 0) return nullptr;
        begin = states_[static_cast<std::size_t>(s)].behaviourBegin;
        end = states_[static_cast<std::size_t>(s)].behaviourEnd;
    }
    for (int i = begin; i < end; ++i)
        if (auto* t = dynamic_cast<T*>(behaviours_[static_cast<std::size_t>(i)].get())) return t;
    return nullptr;
}

}  // namespace pl
