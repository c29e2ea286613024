#pragma once
// A state behaviour of a creature's state machine: while its state plays it plays the state's
// clips, each once per loop at its point of the loop and at a random pitch, and it drives the
// creature's movement: every animation update calls Fish2.HayvanHareketEttir with the step
// length stateSpeed x the state's speed. So a creature moves only while such a state plays.
//
// Layout: the state machine sits on the creature's first child; the creature (Fish2) is that
// child's parent; the clips play on the audio source of the creature's parent.

#include <memory>
#include <vector>

#include "platform/animation/state_machine_behaviour.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/handle.h"

namespace pl {
class AudioSource;
}  // namespace pl

namespace pellora {

class PlayAudioClip : public pl::BehaviourOf<PlayAudioClip> {
  public:
    pl::Ref<pl::AudioSource> _source;     // looked up on state entry
    std::vector<pl::AudioClipPtr> clips;  // the clips of this state
    std::vector<bool> caldi;              // played in the current loop, one per clip
    std::vector<float> frame;             // point of the loop (0..1) of each clip
    float pitchmin = 1, pitchmax = 1;
    int intFrame = 0;         // completed loops, recomputed every update
    float stateSpeed = 0;     // step length per unit of state speed
    float transformStep = 0;  // the step handed to the movement, recomputed every update

    void onStateEnter(pl::Animator& animator, const pl::AnimatorStateInfo& info,
                      int layer) override;
    void onStateUpdate(pl::Animator& animator, const pl::AnimatorStateInfo& info,
                       int layer) override;
    void onStateExit(pl::Animator& animator, const pl::AnimatorStateInfo& info, int layer) override;
};

}  // namespace pellora
