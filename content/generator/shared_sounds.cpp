// The app's own sounds: the coin and its counter tick, three victory tunes, the camera shutter,
// the jewel's sparkle, a bubble's pop, and the background music (music.cpp).

#include <cmath>

#include "content/generator/sound_steps.h"

namespace pellora::gen {

void backgroundMusic(synth::SoundSteps& steps, std::uint64_t seed);  // music.cpp

namespace {

using namespace synth;

// Twelve semitones double the frequency: 0 gives 440 Hz, 12 gives 880 Hz, and 3, the C that opens
// two of the tunes, about 523 Hz.
float noteHz(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// A soft bell-like pluck: a sine with a touch of its octave, falling away.
Samples pluck(float hz, float seconds, float tau) {
    // The first 4 ms rise from zero, so the note enters without a click.
    Samples s = tone(
        seconds, [=](float) { return hz; }, Wave::Sine,
        [=](float t) { return fall(t, tau) * std::fmin(t / 0.004f, 1.0f); });
    // The octave falls twice as fast, so it brightens the strike and leaves the plain sine to
    // ring.
    mixInto(s,
            tone(
                seconds, [=](float) { return hz * 2; }, Wave::Sine,
                [=](float t) { return 0.3f * fall(t, tau * 0.5f); }),
            0);
    return s;
}

// The release takes the second half of the note and can overlap the decay: in a 0.08 s chip the
// decay runs to 0.053 s while the release starts at 0.04 s, and the two multiply.
Samples chip(float hz, float seconds) {
    Samples s = tone(
        seconds, [=](float) { return hz; }, Wave::Square,
        [=](float t) { return adsr(t, 0.003f, 0.05f, 0.6f, seconds * 0.5f, seconds); });
    lowpass(s, 5000);
    return s;
}

void coin(SoundSteps& steps) {
    steps.mix([] { return chip(noteHz(14), 0.08f); }, 0);      // B5
    // Starts 10 ms before the first note ends, so there is no gap between them; the whole sound
    // lasts 0.45 s.
    steps.mix([] { return chip(noteHz(19), 0.38f); }, 0.07f);  // E6
}

Samples tick(GenRandom& r) {
    Samples s = tone(
        0.03f, [](float) { return 2100; }, Wave::Sine, [](float t) { return fall(t, 0.006f); });
    mixInto(s, noise(0.01f, r, [](float t) { return 0.3f * fall(t, 0.002f); }), 0);
    return s;
}

// Queues two steps a note and one for the bass: 13 for the first tune's six notes. Any `which`
// other than 1 and 2 gives the third tune.
void victory(SoundSteps& steps, int which) {
    // Notes as semitones from A4 with their start in beats; one beat is 0.11 s.
    struct Note {
        int pitch;
        float at, beats;
    };
    std::vector<Note> tune;
    if (which == 1) {
        tune = {{3, 0, 1}, {7, 1, 1}, {10, 2, 1}, {15, 3, 5}, {7, 3, 5}, {10, 3, 5}};  // C E G C
    } else if (which == 2) {
        tune = {{-2, 0, 0.7f}, {-2, 0.8f, 0.7f}, {-2, 1.6f, 0.7f}, {3, 2.4f, 1.6f},
                {7, 4, 0.8f},  {3, 4.8f, 0.8f},  {10, 5.6f, 5},    {3, 5.6f, 5}};
    } else {
        tune = {{3, 0, 0.6f},  {5, 0.5f, 0.6f},  {7, 1, 0.6f},  {10, 1.5f, 0.6f},
                {12, 2, 0.6f}, {15, 2.5f, 0.6f}, {17, 3, 0.6f}, {19, 3.5f, 0.6f},
                {22, 4, 7},    {15, 4, 7},       {10, 4, 7}};
    }
    const float beat = 0.11f;
    for (const Note& n : tune) {
        // The pluck rings 0.25 s past its beats: one beat gives 0.36 s, five beats give 0.8 s. The
        // chip below stops with the beats.
        const float d = n.beats * beat + 0.25f;
        // Captured by value, since the steps run after `tune` is gone.
        steps.mix([n, d] { return pluck(noteHz(n.pitch), d, 0.08f + 0.05f * n.beats); },
                  n.at * beat, 0.6f);
        steps.mix([n, beat] { return chip(noteHz(n.pitch), n.beats * beat); }, n.at * beat, 0.18f);
    }
    // A bass note under the last chord.
    const Note last = tune.back();
    // Two octaves below the tune's last entry, so the order of a final chord in the table matters:
    // the first tune ends on 10, which puts the bass at -14, about 196 Hz.
    steps.mix(
        [pitch = last.pitch] {
            return tone(
                0.9f, [=](float) { return noteHz(pitch - 24); }, Wave::Triangle,
                [](float t) { return adsr(t, 0.01f, 0.2f, 0.6f, 0.4f, 0.9f); });
        },
        last.at * beat, 0.5f);
}

Samples shutter(GenRandom& r) {
    Samples out;
    for (int k = 0; k < 2; ++k) {
        Samples n = noise(0.03f, r, [](float t) { return fall(t, 0.006f); });
        // The second click, 75 ms later, loses more of its lows and so sounds brighter than the
        // first.
        highpass(n, k == 0 ? 1500.0f : 2500.0f);
        mixInto(out, n, 0.075f * static_cast<float>(k), k == 0 ? 0.8f : 1.0f);
    }
    mixInto(out,
            tone(
                0.05f, [](float) { return 140; }, Wave::Sine,
                [](float t) { return 0.5f * fall(t, 0.01f); }),
            0);
    return out;
}

void jewel(SoundSteps& steps) {
    const int notes[] = {19, 23, 26, 31};  // E6 G#6 B6 E7
    // Each note's frequency is worked out here and kept in its step, because `notes` no longer
    // exists when the step runs.
    for (int k = 0; k < 4; ++k)
        steps.mix(
            [hz = noteHz(notes[k])] {
                return tone(
                    0.5f, [=](float t) { return hz * (1 + 0.004f * std::sin(40 * t)); }, Wave::Sine,
                    [](float t) { return fall(t, 0.12f) * std::fmin(t / 0.003f, 1.0f); });
            },
            0.045f * static_cast<float>(k), 0.7f);
}

Samples pop(GenRandom& r) {
    // The pitch climbs from 380 Hz to 1780 Hz over the 60 ms.
    Samples s = tone(
        0.06f, [](float t) { return 380 + 1400 * t / 0.06f; }, Wave::Sine,
        [](float t) { return fall(t, 0.015f); });
    mixInto(s, noise(0.008f, r, [](float t) { return 0.4f * fall(t, 0.002f); }), 0);
    return s;
}

}  // namespace

// Gives null for an unknown name. The name is hashed into the seed, so each sound draws from its
// own random stream, whichever sounds were made before it.
std::unique_ptr<SoundSteps> sharedSoundSteps(std::string_view name, std::uint64_t seed) {
    GenRandom r(seed ^ hashText(name, 0x5d));
    auto steps = std::make_unique<SoundSteps>();
    float peak = 0.8f;
    bool loop = false;
    // The short sounds are one step each.
    auto whole = [&steps](auto make) {
        // The step owns a copy of `make`, and with it a copy of the random generator, as it runs
        // after this function has returned.
        steps->add([make](Samples& out) mutable { out = make(); });
    };
    if (name == "coin")
        coin(*steps);
    else if (name == "tick")
        whole([r]() mutable { return tick(r); });
    else if (name == "victory1")
        victory(*steps, 1);
    else if (name == "victory2")
        victory(*steps, 2);
    else if (name == "victory3")
        victory(*steps, 3);
    else if (name == "shutter")
        whole([r]() mutable { return shutter(r); });
    else if (name == "jewel")
        jewel(*steps);
    else if (name == "pop")
        whole([r]() mutable { return pop(r); });
    else if (name == "music") {
        // Takes the plain seed, not the generator `r` above.
        backgroundMusic(*steps, seed);
        peak = 0.55f;
        loop = true;
    } else
        return nullptr;
    // Has to be queued last: it measures and scales whatever the steps before it have mixed.
    steps->finish(peak, !loop);
    return steps;
}

std::vector<float> synthSharedSound(std::string_view name, std::uint64_t seed) {
    std::unique_ptr<SoundSteps> steps = sharedSoundSteps(name, seed);
    return steps ? steps->take() : std::vector<float>{};
}

}  // namespace pellora::gen
