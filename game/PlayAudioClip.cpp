/*
 * Times sounds and movement from the progress of an animation state. Entry finds the audio source,
 * each update moves the creature and compares the loop's progress with the points in frame, and
 * exit clears the played flags.
 */
#include "game/PlayAudioClip.h"

#include <algorithm>
#include <cmath>

#include "game/Fish2.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace pellora {

namespace {
constexpr float kRearmPercent = 9;  // clips re-arm in the first 9 % of every loop
}

void PlayAudioClip::onStateEnter(pl::Animator& animator, const pl::AnimatorStateInfo&, int) {
    pl::GameObject* creature = animator.gameObject().parent();
    pl::GameObject* holder = creature ? creature->parent() : nullptr;
    _source = holder ? holder->getComponent<pl::AudioSource>() : nullptr;
    caldi.resize(clips.size(), false);
    animator.engine().log().write("OnStateEnter");
}

void PlayAudioClip::onStateUpdate(pl::Animator& animator, const pl::AnimatorStateInfo& info, int) {
    transformStep = stateSpeed * info.speed;
    if (pl::GameObject* creature = animator.gameObject().parent())
        if (auto* mover = creature->getComponent<Fish2>()) mover->HayvanHareketEttir(transformStep);
    const float t = info.normalizedTime;
    intFrame = static_cast<int>(std::trunc(t));
    caldi.resize(clips.size(), false);
    // Entries beyond the shorter of the two lists are ignored.
    const std::size_t n = std::min(clips.size(), frame.size());
    for (std::size_t k = 0; k < n; ++k) {
        // The whole loops are subtracted first: t = 3.02 gives 2 and re-arms, t = 3.5 gives 50 and
        // does not. A state that does not loop keeps its flags.
        if (t * 100 - static_cast<float>(intFrame) * 100 < kRearmPercent && info.loop)
            caldi[k] = false;
        if (t - static_cast<float>(intFrame) >= frame[k] && !caldi[k]) {
            if (_source) {
                _source->setPitch(animator.engine().random().range(pitchmin, pitchmax));
                _source->playOneShot(clips[k]);
            }
            caldi[k] = true;
        }
    }
}

// The resize on entry keeps old flags, so they are cleared here.
void PlayAudioClip::onStateExit(pl::Animator& animator, const pl::AnimatorStateInfo&, int) {
    for (std::size_t k = 0; k < caldi.size(); ++k)
        caldi[k] = false;
    animator.engine().log().write("OnStateExit");
}

}  // namespace pellora
