#pragma once
// The voice kinds a creature can have ("sound.voice" in the catalogue). The generator has one
// recipe for each, in this order (content/generator/creature_voices.cpp checks it when it
// compiles); the catalogue loader replaces any other kind with kFallbackVoice and says so.

#include <algorithm>
#include <iterator>
#include <string_view>

namespace pellora {

inline constexpr std::string_view kVoiceKinds[] = {
    "bubble", "splash", "click",   "hiss", "squeak",  "buzz",    "grunt", "growl", "snort", "song",
    "bark",   "neigh",  "roar",    "meow", "moo",     "oink",    "baa",   "cluck", "quack", "tweet",
    "chirp",  "hoot",   "screech", "honk", "trumpet", "chatter", "howl",  "croak"};

inline constexpr std::string_view kFallbackVoice = "chirp";

constexpr bool isVoiceKind(std::string_view kind) {
    return std::find(std::begin(kVoiceKinds), std::end(kVoiceKinds), kind) != std::end(kVoiceKinds);
}

}  // namespace pellora
