#pragma once
// Turns a catalogue entry's state machine into an AnimatorController: its bool parameters, its
// states (the first is the default), the transitions between them and a PlayAudioClip on every
// state that carries "audio".
//
// Transitions: from any state to state S when S's parameter is true and no parameter of an
// earlier state (after the default one) is, so the first true parameter in declaration order
// wins and two true parameters never make the machine swing between their states; and from S
// back to the default state when S's parameter turns false. The default state has no transition
// leading to it from any state: it is where the machine rests while no other parameter is true,
// whatever the resting parameter holds, so setting "walk" with "idle" still true starts walking.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/creature_catalogue.h"
#include "platform/audio/audio_clip.h"

namespace pl {
struct AnimationClip;
struct AnimatorController;
}  // namespace pl

namespace pellora {

// Where a creature's clips come from. Empty functions (or null results) give stand-ins: a
// silent sound, and a pose loop that poses nothing but has the state's length and events.
struct CreatureAssets {
    std::function<pl::AudioClipPtr(const CreatureEntry&, const std::string& sound)> sound;
    std::function<std::shared_ptr<const pl::AnimationClip>(const CreatureEntry&,
                                                           const CreatureState&)>
        motion;
};

// The state machine of `creature`.
std::shared_ptr<const pl::AnimatorController> buildCreatureController(
    const CreatureEntry& creature, const CreatureAssets& assets = {});

// The creature's sounds in the order its clip events index them (HayvanSesCal.hayvanSesler).
std::vector<pl::AudioClipPtr> creatureSounds(const CreatureEntry& creature,
                                             const CreatureAssets& assets = {});

// The stand-in pose loop of a state: no parts, the state's length and clip events.
std::shared_ptr<const pl::AnimationClip> silentMotion(const CreatureEntry& creature,
                                                      const CreatureState& state);

// The stand-in sound: a silent clip named "<creature>/<sound>".
pl::AudioClipPtr silentSound(const CreatureEntry& creature, const std::string& sound);

}  // namespace pellora
