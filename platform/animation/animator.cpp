// Animator: binding a controller to this instance, parameters, play and state queries.
#include "platform/animation/animator.h"

#include <cassert>
#include <cmath>

#include "platform/animation/internal/animation_system.h"
#include "platform/core/engine.h"

namespace pl {

// The copy shares the controller but builds its own tables from it, so it begins in the default
// state with default parameter values, whatever the original was playing.
Animator::Animator(const Animator& o)
    : ComponentOf<Animator>(o), speed(o.speed), keepStateOnDisable(o.keepStateOnDisable) {
    bind(o.controller_, false);  // the original reported the controller's problems already
    // The copied parts stand where the original's rest pose put them only if the original was
    // still at rest; keep its rest values so the copy returns to the same pose.
    for (auto& p : parts_)
        for (const auto& q : o.parts_)
            if (q.haveRest && q.path == p.path) {
                p.haveRest = true;
                p.restPosition = q.restPosition;
                p.restRotation = q.restRotation;
                p.restScale = q.restScale;
            }
    report_ = true;
}

Animator::~Animator() = default;

// Binding clears the tables that a running update or callback may be walking, so a call from there
// is only stored, and a later one replaces it. The separate flag is needed because a null
// controller is a valid request.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    if (updating_ || callbackDepth_ > 0) {
        pendingController_ = std::move(controller);
        controllerPending_ = true;
        return;
    }
    if (entered_ >= 0) {
        const int s = entered_;
        // Cleared before the callback, so code run by it cannot cause a second exit of the same
        // state. If play has already moved on or restarted, time_ belongs to the new start, and
        // leftTime_ holds where the entered state stopped.
        entered_ = -1;
        callExit(s, s == current_ && !restart_ ? time_ : leftTime_);
    }
    // Parts leave the old controller at rest, so the new one finds them there.
    for (const auto& p : parts_) {
        GameObject* o = p.object.get();
        // Parts without a live object or recorded rest values are skipped. Only properties that
        // the old controller animates are written back, so placement set by other code survives.
        if (!o || !p.haveRest) continue;
        if (p.position) o->setLocalPosition(p.restPosition);
        if (p.rotation) o->setLocalRotation(p.restRotation);
        if (p.scale) o->setLocalScale(p.restScale);
    }
    bind(std::move(controller), true);
}

// Rebuilds everything derived from the controller; a null one leaves the animator empty. The order
// matters: bindState checks speed parameters against params_, bindTransitions writes into states_,
// and the pose buffers need the final number of parts. No parameter value or playing state carries
// over from the previous controller.
void Animator::bind(std::shared_ptr<const AnimatorController> c, bool report) {
    controller_ = std::move(c);
    report_ = report;
    params_ = {};
    values_.clear();
    states_.clear();
    conditions_.clear();
    transitions_.clear();
    anyTransitionEnd_ = 0;
    behaviours_.clear();
    curves_.clear();
    parts_.clear();
    defaultState_ = -1;
    resetState();
    if (!controller_) return;
    const AnimatorController& k = *controller_;
    params_ = k.parameters;
    values_.resize(params_.size());
    resetParameters();
    // A name lookup stops at the first match, so a later duplicate could never be set by name.
    for (std::size_t i = 0; i < params_.size(); ++i)
        if (k.parameterIndex(params_[i].name) != static_cast<int>(i))
            warn("duplicate parameter " + params_[i].name + "; the first one counts");
    for (std::size_t i = 0; i < k.states.size(); ++i)
        bindState(static_cast<int>(i));
    bindTransitions();
    pose_.resize(parts_.size());
    fadePose_.resize(parts_.size());
    // Binding records only the paths of the parts; their objects still have to be found.
    partsPending_ = !parts_.empty();
    if (!k.states.empty()) {
        defaultState_ = k.defaultState;
        if (defaultState_ < 0 || defaultState_ >= static_cast<int>(k.states.size())) {
            warn("default state " + std::to_string(k.defaultState) + " does not exist; using " +
                 k.states.front().name);
            defaultState_ = 0;
        }
        startState(defaultState_, 0, 0);
    }
}

// Appends one state's data to the shared flat lists and notes its share as half-open ranges, begin
// included and end excluded. States must be bound in index order, because states_ is indexed by
// the controller's state numbers.
void Animator::bindState(int index) {
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(index)];
    BoundState b{};
    b.hash = stringToHash(s.name);
    b.clip = s.clip.get();
    b.length = b.clip ? b.clip->effectiveLength() : 1.0f;
    b.speedParam = -1;
    if (!s.speedParameter.empty()) {
        b.speedParam = controller_->parameterIndex(s.speedParameter);
        // stateSpeed reads the float slot of this parameter, so another type would supply a number
        // that its setter never touches.
        if (b.speedParam < 0 ||
            params_[static_cast<std::size_t>(b.speedParam)].type != AnimatorParameterType::Float) {
            warn("state " + s.name + ": speed parameter " + s.speedParameter +
                 " is not a Float parameter; ignored");
            b.speedParam = -1;
        }
    }
    b.behaviourBegin = static_cast<int>(behaviours_.size());
    // Each animator gets its own clones, so behaviours can keep data per instance although the
    // controller is shared.
    for (const auto& proto : s.behaviours)
        if (proto) behaviours_.push_back(proto->clone());
    b.behaviourEnd = static_cast<int>(behaviours_.size());
    b.curveBegin = static_cast<int>(curves_.size());
    if (b.clip) {
        if (!b.clip->isOrdered())
            warn("clip " + b.clip->name + " has keys or events out of time order (finish() it)");
        for (const PartCurves& pc : b.clip->parts) {
            int part = -1;
            // Clips that name the same path share one part, which collects what any of them
            // animates. If one clip moves "Body/Head" and another rotates it, the part ends up
            // with both position and rotation set.
            for (std::size_t i = 0; i < parts_.size(); ++i)
                if (parts_[i].path == pc.path) part = static_cast<int>(i);
            if (part < 0) {
                part = static_cast<int>(parts_.size());
                parts_.emplace_back().path = pc.path;
            }
            Part& p = parts_[static_cast<std::size_t>(part)];
            p.position = p.position || pc.animatesPosition();
            p.rotation = p.rotation || pc.animatesRotation();
            p.scale = p.scale || pc.animatesScale();
            // The stored pointer refers into the clip's own list, so that list must not grow or
            // shrink while the binding is in use.
            curves_.push_back({&pc, part});
        }
    }
    b.curveEnd = static_cast<int>(curves_.size());
    b.transitionBegin = b.transitionEnd = 0;
    states_.push_back(b);
}

// Groups the transitions so that those leaving one state lie side by side, keeping the
// controller's order within a group. Given 0 -> 1, any -> 2, 1 -> 0 and 0 -> 2, the list becomes
// any -> 2, 0 -> 1, 0 -> 2, 1 -> 0. Then anyTransitionEnd_ is 1, state 0 owns [1, 3) and state 1
// owns [3, 4).
void Animator::bindTransitions() {
    const AnimatorController& k = *controller_;
    const int stateCount = static_cast<int>(k.states.size());
    // Indexes the states unchecked, so add calls it only after its range test.
    auto name = [&](int s) { return s == kAnyState ? std::string("any state") : k.states[s].name; };
    auto add = [&](const AnimatorTransition& t) {
        if (t.to < 0 || t.to >= stateCount || (t.from != kAnyState && t.from >= stateCount) ||
            t.from < kAnyState) {
            warn("transition " + std::to_string(t.from) + " -> " + std::to_string(t.to) +
                 " names a state that does not exist; ignored");
            return;
        }
        if (t.conditions.empty() && !t.hasExitTime) {
            warn("transition " + name(t.from) + " -> " + name(t.to) +
                 " has neither a condition nor an exit time; ignored");
            return;
        }
        BoundTransition b{};
        b.to = t.to;
        b.condBegin = static_cast<int>(conditions_.size());
        for (const AnimatorCondition& c : t.conditions) {
            const int p = controller_->parameterIndex(c.parameter);
            if (p < 0) {
                warn("transition " + name(t.from) + " -> " + name(t.to) +
                     " tests unknown parameter " + c.parameter + "; ignored");
                // Takes back the conditions already added for this transition, so the flat list
                // holds only those of accepted ones.
                conditions_.resize(static_cast<std::size_t>(b.condBegin));
                return;
            }
            conditions_.push_back({p, c.mode, c.threshold});
        }
        b.condEnd = static_cast<int>(conditions_.size());
        b.hasExitTime = t.hasExitTime;
        b.exitTime = t.exitTime;
        // A negative or non-finite duration becomes 0, which means a cut without a fade.
        b.duration = std::isfinite(t.duration) && t.duration > 0 ? t.duration : 0;
        b.offset = std::isfinite(t.offset) ? t.offset : 0;
        b.toSelf = t.canTransitionToSelf;
        transitions_.push_back(b);
    };
    for (const auto& t : k.transitions)
        if (t.from == kAnyState) add(t);
    anyTransitionEnd_ = static_cast<int>(transitions_.size());
    for (int s = 0; s < stateCount; ++s) {
        BoundState& b = states_[static_cast<std::size_t>(s)];
        b.transitionBegin = static_cast<int>(transitions_.size());
        for (const auto& t : k.transitions)
            if (t.from == s) add(t);
        b.transitionEnd = static_cast<int>(transitions_.size());
    }
    for (const auto& t : k.transitions)
        if (t.from != kAnyState && (t.from < 0 || t.from >= stateCount)) add(t);  // reports it
}

// Fills all three slots whatever the parameter's type. A trigger lives in the bool slot and
// therefore starts from defaultBool.
void Animator::resetParameters() {
    for (std::size_t i = 0; i < params_.size(); ++i) {
        const AnimatorParameter& p = params_[i];
        values_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
}

// Forgets the playing state without calling its exit. Callers that owe an exit, such as
// setController and onDisabled, make that call first. The changed serial_ lets a value noted
// earlier be recognised as outdated.
void Animator::resetState() {
    current_ = -1;
    time_ = prevTime_ = leftTime_ = 0;
    entered_ = -1;
    restart_ = eventsFromStart_ = false;
    fadeFrom_ = -1;
    fadeTime_ = 0;
    fadeElapsed_ = fadeDuration_ = 0;
    ++serial_;
}

void Animator::warn(const std::string& what) const {
    if (!report_) return;
    const std::string& who = gameObject().name();
    gameObject().engine().log().write("animator: " + who + ": " + what);
}

std::span<const AnimatorParameter> Animator::parameters() const {
    return params_;
}

// Gives -1 for an unknown name as well as for a wrong type, and logs either case even when bind
// was told to stay quiet. Setters then do nothing and getters return false or 0. With triggerToo,
// getBool can also read a trigger, while setBool still refuses one.
int Animator::findParameter(std::string_view name, AnimatorParameterType type, const char* op,
                            bool triggerToo) const {
    for (std::size_t i = 0; i < params_.size(); ++i) {
        if (params_[i].name != name) continue;
        const AnimatorParameterType t = params_[i].type;
        if (t == type || (triggerToo && t == AnimatorParameterType::Trigger))
            return static_cast<int>(i);
        gameObject().engine().log().write("animator: " + gameObject().name() + ": " + op + " " +
                                          std::string(name) + ": the parameter is a " +
                                          animatorParameterTypeName(t));
        return -1;
    }
    gameObject().engine().log().write("animator: " + gameObject().name() + ": " + op +
                                      ": no parameter " + std::string(name));
    return -1;
}

void Animator::setBool(std::string_view name, bool value) {
    const int i = findParameter(name, AnimatorParameterType::Bool, "setBool");
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}

bool Animator::getBool(std::string_view name) const {
    const int i = findParameter(name, AnimatorParameterType::Bool, "getBool", true);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

void Animator::setFloat(std::string_view name, float value) {
    const int i = findParameter(name, AnimatorParameterType::Float, "setFloat");
    if (i >= 0) values_[static_cast<std::size_t>(i)].f = value;
}

float Animator::getFloat(std::string_view name) const {
    const int i = findParameter(name, AnimatorParameterType::Float, "getFloat");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}

void Animator::setInteger(std::string_view name, int value) {
    const int i = findParameter(name, AnimatorParameterType::Int, "setInteger");
    if (i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}

int Animator::getInteger(std::string_view name) const {
    const int i = findParameter(name, AnimatorParameterType::Int, "getInteger");
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}

void Animator::setTrigger(std::string_view name) {
    const int i = findParameter(name, AnimatorParameterType::Trigger, "setTrigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = true;
}

void Animator::resetTrigger(std::string_view name) {
    const int i = findParameter(name, AnimatorParameterType::Trigger, "resetTrigger");
    if (i >= 0) values_[static_cast<std::size_t>(i)].b = false;
}

float Animator::stateSpeed(int state) const {
    const BoundState& s = states_[static_cast<std::size_t>(state)];
    float v = controller_->states[static_cast<std::size_t>(state)].speed * speed;
    if (s.speedParam >= 0) v *= values_[static_cast<std::size_t>(s.speedParam)].f;
    return std::isfinite(v) ? v : 0.0f;
}

AnimatorStateInfo Animator::infoOf(int state, double normalizedTime) const {
    AnimatorStateInfo info;
    // With no state playing, the caller gets a default info rather than an error.
    if (state < 0) return info;
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(state)];
    const BoundState& b = states_[static_cast<std::size_t>(state)];
    info.name = s.name;
    info.nameHash = b.hash;
    info.index = state;
    info.normalizedTime = static_cast<float>(normalizedTime);
    info.length = b.length;
    info.speed = stateSpeed(state);
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::currentState(int layer) const {
    assert(layer == 0 && "Animator: only layer 0 exists");
    (void)layer;
    return infoOf(current_, time_);
}

bool Animator::isInTransition(int layer) const {
    assert(layer == 0 && "Animator: only layer 0 exists");
    (void)layer;
    return fadeFrom_ >= 0;
}

bool Animator::play(std::string_view name, int layer, float normalizedTime) {
    return crossFade(name, 0, layer, normalizedTime);
}

bool Animator::play(int hash, int layer, float normalizedTime) {
    assert(layer == 0 && "Animator: only layer 0 exists");
    (void)layer;
    // If two state names share a hash, the earlier state is started.
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].hash == hash) {
            startState(static_cast<int>(i), std::isfinite(normalizedTime) ? normalizedTime : 0, 0);
            return true;
        }
    gameObject().engine().log().write("animator: " + gameObject().name() +
                                      ": play: no state with hash " + std::to_string(hash));
    return false;
}

bool Animator::crossFade(std::string_view name, float seconds, int layer, float normalizedTime) {
    assert(layer == 0 && "Animator: only layer 0 exists");
    (void)layer;
    // Having no controller is treated like an unknown name: logged, and false returned.
    const int s = controller_ ? controller_->stateIndex(name) : -1;
    if (s < 0) {
        gameObject().engine().log().write("animator: " + gameObject().name() + ": play: no state " +
                                          std::string(name));
        return false;
    }
    startState(s, std::isfinite(normalizedTime) ? normalizedTime : 0,
               std::isfinite(seconds) ? seconds : 0);
    return true;
}

// Only records the new start; no enter or exit callback runs here. entered_ keeps naming the state
// that still has to be left, which is why its last time must be saved before time_ is overwritten.
void Animator::startState(int state, double normalizedTime, float fadeSeconds) {
    // The condition protects the first saved time when several starts follow each other. If state
    // 0 was entered and stands at 0.7, playing 1 stores 0.7 and sets restart_; playing 2 right
    // after leaves the 0.7 alone instead of storing state 1's start time.
    if (entered_ >= 0 && entered_ == current_ && !restart_) leftTime_ = time_;
    // A fade that begins during another takes the current state as its source and drops the older
    // outgoing one. A start without fade time also ends any running fade.
    if (fadeSeconds > 0 && current_ >= 0) {
        fadeFrom_ = current_;
        fadeTime_ = time_;
        fadeElapsed_ = 0;
        fadeDuration_ = fadeSeconds;
    } else {
        fadeFrom_ = -1;
    }
    current_ = state;
    // Both times are equal, so no stretch of the clip counts as passed yet.
    time_ = prevTime_ = normalizedTime;
    restart_ = true;
    eventsFromStart_ = true;
    ++serial_;
}

// This is 32-bit FNV-1a. Unsigned arithmetic makes the overflow wrap as intended, and unsigned
// char keeps bytes above 127 from being sign-extended. The result may be negative, even for empty
// text, so a negative hash does not signal an error.
int Animator::stringToHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::onEnabled() {
    AnimationSystem::install(engine()).add(*this);
    // onDisabled requests this reset, so it belongs to enabling again after a disable. With
    // keepStateOnDisable the parameters, state and time go on from where they stood.
    if (needsReset_ && !keepStateOnDisable) {
        resetParameters();
        resetState();
        if (defaultState_ >= 0) startState(defaultState_, 0, 0);
    }
    needsReset_ = false;
}

void Animator::onDisabled() {
    // Uses find rather than install, so disabling never creates the system just to leave it.
    if (auto* system = engine().services().find<AnimationSystem>()) system->remove(*this);
    if (entered_ >= 0) {
        // The entered state gets its exit now, but current_ and time_ stay as they are: state
        // queries keep answering while disabled, and a kept state can resume. The actual reset
        // waits for onEnabled.
        const int s = entered_;
        entered_ = -1;
        callExit(s, s == current_ && !restart_ ? time_ : leftTime_);
    }
    needsReset_ = true;
}

const OperationTable& Animator::operations() const {
    // Built on the first call and shared by all animators.
    static const OperationTable table{op("Play", &Animator::Play),
                                      op("SetTrigger", &Animator::SetTrigger),
                                      op("ResetTrigger", &Animator::ResetTrigger)};
    return table;
}

}  // namespace pl
