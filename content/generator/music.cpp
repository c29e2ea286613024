// The background music: eight bars of a cheerful tune over a I-V-vi-IV bass line, a soft
// arpeggio and a light shaker, made to loop without a seam (what rings past the end is laid
// over the start). The seed picks the tune's rhythm and steps.

#include <algorithm>
#include <cmath>

#include "content/generator/sound_steps.h"

namespace pellora::gen {

namespace {

using namespace synth;

constexpr float kBeat = 0.6f;  // 100 beats a minute
constexpr int kBars = 8;

// C major: scale degree (0 = C4) to Hz.
float degreeHz(int degree) {
    static constexpr int kSteps[7] = {0, 2, 4, 5, 7, 9, 11};
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int d = degree - octave * 7;
    const int semis = kSteps[d] + 12 * octave - 9;  // from A4
    return 440.0f * std::pow(2.0f, static_cast<float>(semis) / 12.0f);
}

Samples bell(float hz, float seconds, float gain) {
    Samples s = sine(seconds, hz,
                     [=](float t) { return gain * fall(t, 0.35f) * std::fmin(t / 0.006f, 1.0f); });
    mixInto(s,
            sine(std::fmin(seconds, 0.5f), hz * 3,
                 [=](float t) { return gain * 0.12f * fall(t, 0.08f); }),
            0);
    return s;
}

Samples bassNote(float hz, float seconds) {
    Samples s = tone(
        seconds, [=](float) { return hz; }, Wave::Triangle,
        [=](float t) { return adsr(t, 0.01f, 0.15f, 0.55f, 0.12f, seconds); });
    lowpass(s, 900);
    return s;
}

}  // namespace

void backgroundMusic(SoundSteps& steps, std::uint64_t seed) {
    // The tune's choices and the shaker's noise draw from the random stream here, in the order
    // the notes are laid down; the notes themselves are made in their steps.
    GenRandom r(seed ^ 0x6d75736963ull);
    const float total = kBeat * 4 * kBars;
    steps.reserve(static_cast<std::size_t>(frames(total + 1.0f)));  // the last notes ring on
    // Chord roots as scale degrees: C G Am F C F G C.
    const int roots[kBars] = {0, 4, 5, 3, 0, 3, 4, 0};
    // Rhythms of a bar in eighths (1: a note starts, 0: the one before goes on).
    static constexpr int kRhythms[4][8] = {{1, 0, 1, 1, 1, 0, 1, 0},
                                           {1, 1, 1, 0, 1, 0, 0, 0},
                                           {1, 0, 1, 0, 1, 1, 1, 0},
                                           {1, 0, 0, 1, 1, 0, 1, 1}};
    int melody = 7;  // C5
    for (int bar = 0; bar < kBars; ++bar) {
        const float barStart = static_cast<float>(bar) * kBeat * 4;
        const int root = roots[bar];
        const int chord[3] = {root, root + 2, root + 4};
        // Bass: the root on beat one, the fifth on beat three.
        steps.mix([root] { return bassNote(degreeHz(root - 14), kBeat * 1.8f); }, barStart, 0.55f);
        steps.mix([root] { return bassNote(degreeHz(root - 14 + 4), kBeat * 1.8f); },
                  barStart + kBeat * 2, 0.45f);
        // Arpeggio in eighths, quiet.
        for (int e = 0; e < 8; ++e) {
            const int tone3 = chord[e % 4 == 3 ? 1 : e % 3];
            steps.mix([tone3] { return bell(degreeHz(tone3), 0.5f, 1); },
                      barStart + static_cast<float>(e) * kBeat * 0.5f, 0.12f);
        }
        // Shaker on the off-beats, a soft kick on one and three.
        for (int e = 1; e < 8; e += 2) {
            Samples n = noise(0.06f, r, [](float t) { return fall(t, 0.015f); });
            highpass(n, 5000);
            steps.mix(std::move(n), barStart + static_cast<float>(e) * kBeat * 0.5f, 0.05f);
        }
        for (int b : {0, 2})
            steps.mix(
                [] {
                    return tone(
                        0.15f, [](float t) { return 110 * (1 - 2.5f * t); }, Wave::Sine,
                        [](float t) { return fall(t, 0.04f); });
                },
                barStart + static_cast<float>(b) * kBeat, 0.25f);
        // The tune: chord tones on the beats, steps between, the last bar home on C.
        const int* rhythm = kRhythms[r.below(4)];
        if (bar == kBars - 1) {
            steps.mix([] { return bell(degreeHz(7), kBeat * 3, 1); }, barStart, 0.4f);
            continue;
        }
        for (int e = 0; e < 8; ++e) {
            if (!rhythm[e]) continue;
            int len = 1;
            while (e + len < 8 && !rhythm[e + len])
                ++len;
            if (e % 2 == 0) {
                // On a beat: the chord tone nearest a small step from where the tune is.
                const int target = melody + r.below(5) - 2;
                int best = chord[0] + 7;
                for (int c : chord)
                    for (int o : {7, 14})
                        if (std::abs(c + o - target) < std::abs(best - target)) best = c + o;
                melody = best;
            } else {
                melody += r.unit() < 0.5f ? 1 : -1;
            }
            melody = std::clamp(melody, 5, 14);
            const float seconds = static_cast<float>(len) * kBeat * 0.5f + 0.3f;
            steps.mix([m = melody, seconds] { return bell(degreeHz(m), seconds, 1); },
                      barStart + static_cast<float>(e) * kBeat * 0.5f, 0.38f);
        }
    }
    // Seamless loop: what rings past the end comes back in at the start.
    steps.add([total](Samples& out) {
        const std::size_t n = static_cast<std::size_t>(frames(total));
        if (out.size() > n) {
            for (std::size_t i = n; i < out.size(); ++i)
                out[i - n] += out[i];
            out.resize(n);
        }
        out.resize(n, 0.0f);
    });
}

}  // namespace pellora::gen
