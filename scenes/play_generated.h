#pragma once
// Hooks through which the play screen takes what the creature generator makes: each creature's
// body, state machine and sounds, the shared sounds and the grid buttons' pictures. The
// generator (CreatureFactory) is installed on the engine the first time one is asked for.

#include <memory>
#include <string>
#include <vector>

#include "content/creature_catalogue.h"
#include "platform/audio/audio_clip.h"

namespace pl {
class GameObject;
class Image;
}  // namespace pl

namespace pellora {
class CreatureFactory;
}

namespace pellora::play {

struct PlayScreen;

// The engine's creature generator over the play screen's catalogue.
CreatureFactory& playFactory(PlayScreen& s);
// The creature's generated parts under `model` (the object carrying its Animator) and its state
// machine with the generated pose clips and sounds, made each time the creature is shown and
// let go when it is hidden.
void generatedBody(PlayScreen& s, pl::GameObject& model, const CreatureEntry& c);
// The sounds the creature's clip events play (HayvanSesCal.hayvanSesler).
std::vector<pl::AudioClipPtr> generatedSounds(PlayScreen& s, const CreatureEntry& c);
// A shared sound by name ("coin", "tick", "victory1", "jewel", ...).
pl::AudioClipPtr sharedClip(PlayScreen& s, const std::string& name);
// Shows the creature's picture on a grid button's "Picture" image.
void showCreaturePicture(PlayScreen& s, pl::Image& picture, const CreatureEntry& c);
// Gives the first scene's music object ("musicobject", made by the app shell) the generated
// background music; nothing when there is none.
void useGeneratedMusic(PlayScreen& s);

}  // namespace pellora::play
