#pragma once
// Synthesised sounds: each creature's voices (by its voice kind and pitch), its steps,
// splashes, wing flaps and chomps, and the app's shared sounds and background music. Mono
// samples in [-1, 1] at kSampleRate, the same for the same seed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/creature_catalogue.h"

namespace pellora::gen {

namespace synth {
class SoundSteps;
}

inline constexpr int kSampleRate = 22050;

// What the sound `name` of `creature` is made from: its voices are its own ("Dog/voice"); steps,
// splashes, flaps and chomps depend only on the creature's size ("step-12000"), so creatures of a
// size share them. Equal recipes give equal samples.
std::string soundRecipe(const CreatureEntry& creature, std::string_view name);
// True for the sound names a creature has recipes for ("voice", "voice2", "step", "splash",
// "flap", "chomp").
bool isSoundName(std::string_view name);
// The voice kinds the synthesiser has a recipe for.
bool isKnownVoice(std::string_view voice);
// The creature sound `name` ("voice", "voice2", "step", "splash", "flap", "chomp"). An unknown
// name gives the voice and sets `*known` false.
std::vector<float> synthCreatureSound(const CreatureEntry& creature, std::string_view name,
                                      std::uint64_t seed, bool* known = nullptr);
// A shared sound ("coin", "tick", "victory1".."victory3", "shutter", "jewel", "pop", "music");
// empty for an unknown name.
std::vector<float> synthSharedSound(std::string_view name, std::uint64_t seed);
// The same sound as steps to run a few at a time (sound_steps.h); null for an unknown name.
std::unique_ptr<synth::SoundSteps> sharedSoundSteps(std::string_view name, std::uint64_t seed);

}  // namespace pellora::gen
