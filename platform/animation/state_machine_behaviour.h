#pragma once
// Per-state behaviours: code attached to a state of a controller. The controller holds
// prototypes; every animator plays its own clones, so fields such as "played" flags belong to
// one creature. Reach the object through `animator.gameObject()`.
//
// Calls, per animation update of the animator (see Animator): onStateExit of a state that was
// left, then onStateEnter of the state that starts, then onStateUpdate of the playing state
// (on the update it was entered as well). Exit always pairs with an earlier enter, also when the
// animator is disabled or destroyed while the state plays.

#include <memory>

#include "platform/animation/animator_state_info.h"

namespace pl {

class Animator;

class StateMachineBehaviour {
  public:
    StateMachineBehaviour() = default;
    StateMachineBehaviour(const StateMachineBehaviour&) = default;
    StateMachineBehaviour& operator=(const StateMachineBehaviour&) = delete;
    virtual ~StateMachineBehaviour() = default;

    // A fresh copy of this prototype for one animator.
    virtual std::unique_ptr<StateMachineBehaviour> clone() const = 0;

    virtual void onStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void onStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void onStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

// Base for concrete behaviours: `class PlayAudioClip : public pl::BehaviourOf<PlayAudioClip>`.
template <class D>
class BehaviourOf : public StateMachineBehaviour {
  public:
    std::unique_ptr<StateMachineBehaviour> clone() const override {
        return std::make_unique<D>(static_cast<const D&>(*this));
    }
};

}  // namespace pl
