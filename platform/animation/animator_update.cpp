// Animator: one animation update (transitions, time, behaviours, clip events).
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"

namespace pl {

namespace {

// Loops of one state whose events one update may fire; a bigger step skips the older ones.
constexpr double kMaxEventPasses = 8;

}  // namespace

// Callbacks may switch the state, disable the animator or ask for another controller in
// mid-update, so the later steps check the state again instead of trusting what held at the start.
void Animator::update(float dt) {
    if (controllerPending_ && !updating_ && callbackDepth_ == 0) {
        controllerPending_ = false;
        setController(std::move(pendingController_));
    }
    if (current_ < 0 || !isActiveAndEnabled()) return;
    // A NaN, infinite or negative step counts as zero: time stands still, but transitions and
    // behaviours still run.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    updating_ = true;

    // Must precede the advance: exit times are tested against the window from `prevTime_` to
    // `time_` that the previous update left.
    if (const BoundTransition* t = pickTransition()) startTransition(*t);

    prevTime_ = time_;
    // Seconds become passes of the clip: 0.1 s at speed 2 in a 0.5 s clip adds 0.4.
    time_ += static_cast<double>(dt) * stateSpeed(current_) /
             states_[static_cast<std::size_t>(current_)].length;
    // The state left keeps moving while it fades, at its own speed and length; once the fade time
    // is used up, -1 drops it from the pose.
    if (fadeFrom_ >= 0) {
        fadeTime_ += static_cast<double>(dt) * stateSpeed(fadeFrom_) /
                     states_[static_cast<std::size_t>(fadeFrom_)].length;
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) fadeFrom_ = -1;
    }

    // Read after this update's own transition, so a later difference means that a behaviour
    // changed the state.
    const std::uint32_t serial = serial_;
    // `entered_` trails `current_` until the callbacks catch up. A restart leaves both equal,
    // which is why `restart_` is needed too.
    if (entered_ >= 0 && (restart_ || entered_ != current_)) {
        const int left = entered_;
        // Cleared before the call, so code running inside the exit finds no state still waiting
        // for one.
        entered_ = -1;
        callExit(left, leftTime_);
    }
    // `current_` is read afresh: if the exit switched the state again, the newest state is entered
    // and the one in between gets no calls.
    if (entered_ < 0 && current_ >= 0 && isActiveAndEnabled()) {
        entered_ = current_;
        restart_ = false;
        callEnter(current_);
    }
    // Skipped when the enter itself switched or restarted the state; the next update then runs
    // that exit and enter.
    if (entered_ >= 0 && entered_ == current_ && !restart_ && isActiveAndEnabled())
        callUpdate(current_);

    // A behaviour that switched the state, or hid the object, ends this update's events.
    if (serial == serial_ && entered_ == current_ && isActiveAndEnabled()) {
        // Copied and cleared before firing, because an event may start a state and set the flag
        // again for the next window.
        const bool fromStart = eventsFromStart_;
        eventsFromStart_ = false;
        fireEvents(current_, prevTime_, time_, fromStart);
    }
    if (isActiveAndEnabled() && current_ >= 0) applyPose();

    updating_ = false;
    // A controller requested by a callback is taken only here, once nothing above still uses the
    // old states and behaviours. Inside an outer callback it waits for a later update.
    if (controllerPending_ && callbackDepth_ == 0) {
        controllerPending_ = false;
        setController(std::move(pendingController_));
    }
}

const Animator::BoundTransition* Animator::pickTransition() const {
    for (int i = 0; i < anyTransitionEnd_; ++i) {
        const BoundTransition& t = transitions_[static_cast<std::size_t>(i)];
        // Without this, an any-state transition whose condition stays true would restart its own
        // destination on every update.
        if (t.to == current_ && !t.toSelf) continue;
        if (holds(t)) return &t;
    }
    const BoundState& s = states_[static_cast<std::size_t>(current_)];
    for (int i = s.transitionBegin; i < s.transitionEnd; ++i)
        if (holds(transitions_[static_cast<std::size_t>(i)]))
            return &transitions_[static_cast<std::size_t>(i)];
    return nullptr;
}

// With no conditions the loop is skipped, so the exit time alone decides, or the transition holds
// at once if it has none.
bool Animator::holds(const BoundTransition& t) const {
    if (!exitTimeReached(t)) return false;
    for (int i = t.condBegin; i < t.condEnd; ++i) {
        const BoundCondition& c = conditions_[static_cast<std::size_t>(i)];
        const ParamValue& v = values_[static_cast<std::size_t>(c.param)];
        double x = 0;
        switch (params_[static_cast<std::size_t>(c.param)].type) {
            case AnimatorParameterType::Float:
                x = v.f;
                break;
            case AnimatorParameterType::Int:
                x = v.i;
                break;
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger:
                x = v.b ? 1 : 0;
                break;
        }
        // Float values and thresholds widen to double without change, so Equals compares exactly,
        // with no tolerance.
        const double th = c.threshold;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = x != 0;
                break;
            case ConditionMode::IfNot:
                ok = x == 0;
                break;
            case ConditionMode::Greater:
                ok = x > th;
                break;
            case ConditionMode::Less:
                ok = x < th;
                break;
            case ConditionMode::Equals:
                ok = x == th;
                break;
            case ConditionMode::NotEqual:
                ok = x != th;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::exitTimeReached(const BoundTransition& t) const {
    if (!t.hasExitTime) return true;
    const double e = t.exitTime;
    if (controller_->states[static_cast<std::size_t>(current_)].loop && e < 1) {
        // The same fraction of every loop: passed during the last advance.
        if (!(time_ > prevTime_)) return false;
        // The left side is the latest moment at fraction `e` not after `time_`. With e = 0.75,
        // going from 1.6 to 1.8 gives 1.75, which is past 1.6, so it holds; from 1.8 to 2.0 it is
        // still 1.75 and does not.
        return std::floor(time_ - e) + e > prevTime_;
    }
    // Here the time is absolute and stays reached: an exit time of 2 in a looping state waits for
    // two full passes, then leaves whenever the conditions hold.
    return time_ >= e;
}

void Animator::startTransition(const BoundTransition& t) {
    // Only triggers are cleared, whichever mode tested them; bools and numbers keep their values.
    for (int i = t.condBegin; i < t.condEnd; ++i) {
        const BoundCondition& c = conditions_[static_cast<std::size_t>(i)];
        if (params_[static_cast<std::size_t>(c.param)].type == AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(c.param)].b = false;
    }
    startState(t.to, t.offset, t.duration);
}

void Animator::callEnter(int state) {
    const BoundState& s = states_[static_cast<std::size_t>(state)];
    if (s.behaviourBegin == s.behaviourEnd) return;
    // Taken once before the loop, so each behaviour of the state gets the same info even if an
    // earlier one switches the state.
    const AnimatorStateInfo info = infoOf(state, time_);
    ++callbackDepth_;
    for (int i = s.behaviourBegin; i < s.behaviourEnd; ++i)
        behaviours_[static_cast<std::size_t>(i)]->onStateEnter(*this, info, 0);
    --callbackDepth_;
}

void Animator::callUpdate(int state) {
    const BoundState& s = states_[static_cast<std::size_t>(state)];
    if (s.behaviourBegin == s.behaviourEnd) return;
    const AnimatorStateInfo info = infoOf(state, time_);
    ++callbackDepth_;
    for (int i = s.behaviourBegin; i < s.behaviourEnd; ++i)
        behaviours_[static_cast<std::size_t>(i)]->onStateUpdate(*this, info, 0);
    --callbackDepth_;
}

// The time is passed in because `time_` already belongs to the state that was started.
void Animator::callExit(int state, double normalizedTime) {
    const BoundState& s = states_[static_cast<std::size_t>(state)];
    if (s.behaviourBegin == s.behaviourEnd) return;
    const AnimatorStateInfo info = infoOf(state, normalizedTime);
    ++callbackDepth_;
    for (int i = s.behaviourBegin; i < s.behaviourEnd; ++i)
        behaviours_[static_cast<std::size_t>(i)]->onStateExit(*this, info, 0);
    --callbackDepth_;
}

// Fires events in the window after `from` up to and including `to`, so one on the border of two
// updates fires once. An event at 0.5 s of a 2 s clip sits at 0.25 of each pass, and a step from
// 1.1 to 1.3 meets it at 1.25.
void Animator::fireEvents(int state, double from, double to, bool inclusive) {
    const BoundState& s = states_[static_cast<std::size_t>(state)];
    if (!s.clip || s.clip->events.empty()) return;
    // Written as a negated comparison so that a NaN time is turned away as well.
    if (!(to >= from) || (!inclusive && to == from)) return;  // backwards play fires none
    if (!std::isfinite(to)) return;
    const double length = s.length;
    auto inWindow = [&](double x) { return (inclusive ? x >= from : x > from) && x <= to; };
    const auto& events = s.clip->events;
    // Time runs on past 1 here without wrapping, so each event has a single position and is passed
    // once per play.
    if (!controller_->states[static_cast<std::size_t>(state)].loop) {
        for (const AnimationEvent& e : events)
            if (inWindow(e.time / length) && !fireEvent(e)) return;
        return;
    }
    double first = std::floor(from);
    const double last = std::floor(to);
    // A jump from 0 to 20 starts at pass 12 instead of 0, which bounds the callbacks one long step
    // can cause.
    if (last - first > kMaxEventPasses) first = last - kMaxEventPasses;
    // Counted, not stepped on the double: past 2^53 adding 1 no longer moves it, and a step
    // that cannot end would fire events without end.
    const int passes = static_cast<int>(last - first);
    for (int k = 0; k <= passes; ++k)
        for (const AnimationEvent& e : events)
            if (inWindow(first + k + e.time / length) && !fireEvent(e)) return;
}

// Returns false when the called operation changed the state or disabled the animator; the caller
// then drops the remaining events, which belong to a state no longer playing.
bool Animator::fireEvent(const AnimationEvent& e) {
    const std::uint32_t serial = serial_;
    ++callbackDepth_;
    engine().callOperation(gameObject(), e.function, Value(e.intParameter));
    --callbackDepth_;
    return serial == serial_ && isActiveAndEnabled();
}

}  // namespace pl
