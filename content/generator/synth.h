#pragma once
// Small sound-making tools for the generator's recipes: oscillators whose pitch and loudness
// follow functions of time, noise, envelopes, one-pole and band-pass filters (for vowel-like
// formants) and mixing. Mono float samples at kSampleRate. Internal to the generator.

#include <cmath>
#include <functional>
#include <vector>

#include "content/generator/creature_sounds.h"
#include "content/generator/gen_random.h"

namespace pellora::gen::synth {

using Samples = std::vector<float>;
using Curve = std::function<float(float)>;  // a value over time in seconds

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

inline int frames(float seconds) {
    return seconds > 0 ? static_cast<int>(seconds * static_cast<float>(kSampleRate)) : 0;
}

// `seconds` of a wave whose frequency (Hz) and amplitude follow the curves.
Samples tone(float seconds, const Curve& hz, Wave wave, const Curve& amp);
// A sine of steady frequency `hz` shaped by `amp` (cheaper than tone for long notes).
Samples sine(float seconds, float hz, const Curve& amp);
// White noise shaped by `amp`.
Samples noise(float seconds, GenRandom& random, const Curve& amp);

// Envelopes: an attack-decay-sustain-release shape over `length` seconds, and an exponential
// fall with time constant `tau`.
float adsr(float t, float attack, float decay, float sustain, float release, float length);
inline float fall(float t, float tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}
// From a to b over `length` seconds (held after).
inline float glide(float t, float a, float b, float length) {
    const float k = length > 0 ? std::fmin(std::fmax(t / length, 0.0f), 1.0f) : 1.0f;
    return a + (b - a) * k;
}

// Filters, in place.
void lowpass(Samples& s, float hz);
void highpass(Samples& s, float hz);
// A band-pass whose centre follows `hz` over time; `q` sets the width.
void bandpass(Samples& s, const Curve& hz, float q);
// Vowel colour: the sum of band-passes at the formants f1, f2 (and f3 when given).
Samples formants(const Samples& source, const Curve& f1, const Curve& f2, const Curve& f3 = nullptr,
                 float q = 6);

// Adds `add` times `gain` into `into` from `atSeconds`, growing it as needed.
void mixInto(Samples& into, const Samples& add, float atSeconds, float gain = 1);
// Scales so the loudest sample is `peak` and clamps to [-1, 1]; a short fade at both ends
// avoids clicks (left out for loops, whose ends meet).
void finish(Samples& s, float peak, bool fadeEnds = true);
// finish() in parts (sound_steps.h): the loudest finite sample in [begin, end), the fade's
// length, and the scaling, fading and clamping of [begin, end) for the loudest sample `top`.
float loudest(const Samples& s, std::size_t begin, std::size_t end);
std::size_t fadeLength(const Samples& s, bool fadeEnds);
void scaleRange(Samples& s, std::size_t begin, std::size_t end, float top, float peak,
                std::size_t fadeLen);

}  // namespace pellora::gen::synth
