// The creatures' voices, by kind, and their steps, splashes, flaps and chomps. Each recipe is a
// few oscillators and noise through envelopes and vowel-like filters; the catalogue's pitch
// moves it up or down, and "voice2" is a second call of the same kind.

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include "content/generator/synth.h"
#include "content/voice_kinds.h"

namespace pellora::gen {

namespace {

using namespace synth;

// Two pi: with t in seconds, std::sin(kTau * 6 * t) wavers six times a second. The recipes'
// std::sin(3.1415927f * t / d) is half a cycle instead, rising from 0 to 1 at mid-call and back to
// 0.
constexpr float kTau = 6.2831853f;

// The voice wrappers fill this by position, as {p, b, &r}, so the field order matters. `random`
// must be set before bubbles, splashNoise or clicks run, since they use it unchecked.
struct Voice {
    float pitch = 1;      // the catalogue's pitch
    bool second = false;  // "voice2": a shorter, different call
    GenRandom* random = nullptr;
};

// Each bubble is a short sine whose pitch climbs to 4.5 times its start, which makes the "bloop".
// Starts are spread evenly over `span` with up to 0.03 s of jitter: 6 bubbles over 0.6 s start
// near 0, 0.1, 0.2 and so on. A count of 0 gives no samples.
Samples bubbles(const Voice& v, int count, float span) {
    Samples out;
    for (int k = 0; k < count; ++k) {
        const float f0 = v.random->range(450, 1000) * v.pitch;
        const float d = v.random->range(0.05f, 0.11f);
        const Samples b = tone(
            d, [=](float t) { return f0 * (1 + 3.5f * t / d); }, Wave::Sine,
            [=](float t) { return adsr(t, 0.004f, 0.0f, 1, d * 0.8f, d); });
        mixInto(out, b,
                span * static_cast<float>(k) / static_cast<float>(std::max(count, 1)) +
                    v.random->range(0, 0.03f),
                v.random->range(0.5f, 1.0f));
    }
    return out;
}

// The noise is filtered before the bubbles go in, so the falling band doesn't muffle them. For a
// 0.5 s splash the three bubbles come in from 0.075 s, spread over 0.3 s at half gain.
Samples splashNoise(const Voice& v, float seconds) {
    Samples n = noise(seconds, *v.random, [=](float t) {
        return adsr(t, 0.01f, 0.05f, 0.5f, seconds * 0.7f, seconds);
    });
    bandpass(
        n, [=](float t) { return glide(t, 2400, 500, seconds) * v.pitch; }, 1.2f);
    mixInto(n, bubbles(v, 3, seconds * 0.6f), seconds * 0.15f, 0.5f);
    return n;
}

// A voiced call: a buzzy source at `hz` through vowel formants.
Samples call(float seconds, const Curve& hz, const Curve& amp, const Curve& f1, const Curve& f2,
             Wave w = Wave::Saw, float q = 6) {
    // The envelope shapes the source, ahead of the formant filters. `q` goes to those filters, so
    // a recipe can ask for other than the default 6.
    const Samples src = tone(seconds, hz, w, amp);
    return formants(src, f1, f2, nullptr, q);
}

// The first call speeds up: its gaps shrink from 0.07 s by 0.007 s a click, and the last would be
// 0.014 s but is held at 0.015 s. The second call has five clicks evenly 0.05 s apart.
Samples clicks(const Voice& v) {
    Samples out;
    const int n = v.second ? 5 : 9;
    float at = 0;
    for (int k = 0; k < n; ++k) {
        Samples c = noise(0.006f, *v.random, [](float t) { return fall(t, 0.0015f); });
        bandpass(
            c, [&](float) { return 3500 * v.pitch; }, 3);
        mixInto(out, c, at, 1);
        at += v.second ? 0.05f : std::max(0.015f, 0.07f - 0.007f * static_cast<float>(k));
    }
    // A little whistle after the clicks.
    const float w = 0.22f;
    // `at` already includes the gap after the last click, so the whistle starts about 0.41 s in
    // for the first call and 0.28 s for the second. It climbs from 2200 to 4000 Hz and returns,
    // times the pitch.
    mixInto(out,
            tone(
                w, [=](float t) { return (2200 + 1800 * std::sin(3.1415927f * t / w)) * v.pitch; },
                Wave::Sine, [=](float t) { return 0.35f * adsr(t, 0.02f, 0.05f, 0.8f, 0.08f, w); }),
            at + 0.03f, 1);
    return out;
}

Samples bubbleVoice(float p, bool b, GenRandom& r) {
    return bubbles({p, b, &r}, b ? 3 : 6, b ? 0.3f : 0.6f);
}

Samples splashVoice(float p, bool b, GenRandom& r) {
    return splashNoise({p, b, &r}, b ? 0.35f : 0.55f);
}

Samples clickVoice(float p, bool b, GenRandom& r) {
    return clicks({p, b, &r});
}

// The sine in the envelope makes the loudness waver between 0.6 and 1 times its level. The lower
// edge of the band follows the pitch, while the upper edge stays at 7000 Hz.
Samples hissVoice(float p, bool b, GenRandom& r) {
    const float d = b ? 0.45f : 0.8f;
    Samples n = noise(d, r, [=](float t) {
        return adsr(t, 0.06f, 0.1f, 0.7f, 0.3f, d) * (0.8f + 0.2f * std::sin(40 * t));
    });
    highpass(n, 2500 * p);
    lowpass(n, 7000);
    return n;
}

// Squeaks last 0.14 s and start 0.18 s apart, leaving 0.04 s of silence between the two. The 60 Hz
// wobble is added after the pitch is applied, so it keeps its width at any pitch.
Samples squeakVoice(float p, bool b, GenRandom&) {
    Samples out;
    const int n = b ? 1 : 2;
    for (int k = 0; k < n; ++k)
        mixInto(
            out,
            tone(
                0.14f,
                [=](float t) { return (1500 + 1100 * t / 0.14f) * p + 60 * std::sin(90 * t); },
                Wave::Triangle, [](float t) { return adsr(t, 0.01f, 0.03f, 0.8f, 0.05f, 0.14f); }),
            0.18f * static_cast<float>(k));
    lowpass(out, 6000);
    return out;
}

// Two wobbles work together: a slow one bends the pitch by 4 percent six times a second, and a
// fast one beats the loudness between 0.4 and 1 times its level 28 times a second.
Samples buzzVoice(float p, bool b, GenRandom&) {
    const float d = b ? 0.4f : 0.75f;
    Samples s = tone(
        d, [=](float t) { return 190 * p * (1 + 0.04f * std::sin(kTau * 6 * t)); }, Wave::Saw,
        [=](float t) {
            return adsr(t, 0.05f, 0.1f, 0.8f, 0.15f, d) * (0.7f + 0.3f * std::sin(kTau * 28 * t));
        });
    lowpass(s, 2600);
    return s;
}

// A growl is one long call and a grunt one or two short ones; a `kind` other than "growl" is
// treated as a grunt. Taking the absolute value of a 14 Hz sine doubles its rate, so the growl
// rattles 28 times a second.
Samples gruntOrGrowl(float p, bool b, GenRandom& r, std::string_view kind) {
    const bool growl = kind == "growl";
    const float d = growl ? (b ? 0.6f : 1.0f) : (b ? 0.2f : 0.3f);
    const int reps = growl ? 1 : (b ? 1 : 2);
    Samples out;
    for (int k = 0; k < reps; ++k) {
        Samples c = call(
            d,
            [=, &r](float t) {
                // The generator is captured by reference and drawn from as the curve is evaluated,
                // which roughens the pitch by up to 5 percent. The noise below draws from the same
                // generator afterwards, so swapping the two steps would change the samples for a
                // given seed.
                return 95 * p * (1 - 0.15f * t / d) * (1 + 0.05f * r.signedUnit());
            },
            [=](float t) {
                return adsr(t, 0.02f, 0.05f, 0.8f, d * 0.4f, d) *
                       (growl ? 0.6f + 0.4f * std::fabs(std::sin(kTau * 14 * t)) : 1.0f);
            },
            [=](float) { return 550 * p; }, [=](float) { return 950 * p; });
        Samples n =
            noise(d, r, [=](float t) { return 0.25f * adsr(t, 0.02f, 0.05f, 0.8f, d * 0.4f, d); });
        lowpass(n, 700);
        mixInto(c, n, 0, 1);
        // The first grunt lasts 0.3 s, so the second follows after a pause of 0.08 s.
        mixInto(out, c, 0.38f * static_cast<float>(k));
    }
    return out;
}

Samples snortVoice(float p, bool b, GenRandom& r) {
    Samples out;
    for (int k = 0; k < (b ? 1 : 2); ++k) {
        Samples n =
            noise(0.22f, r, [](float t) { return adsr(t, 0.01f, 0.05f, 0.6f, 0.12f, 0.22f); });
        bandpass(
            n, [=](float t) { return glide(t, 1100, 600, 0.22f) * p; }, 2);
        mixInto(out, n, 0.3f * static_cast<float>(k));
    }
    return out;
}

// The pitch arches from 220 Hz to about 352 Hz and back at pitch 1. The second call also sinks by
// 0.2 of the base per second: after its full 1 s it ends near 176 Hz, below where it began.
Samples songVoice(float p, bool b, GenRandom&) {
    const float d = b ? 1.0f : 1.7f;
    const float f0 = 220 * p;
    Samples s = tone(
        d,
        [=](float t) {
            return f0 * (1 + 0.6f * std::sin(3.1415927f * t / d) - (b ? 0.2f : 0.0f) * t) *
                   (1 + 0.01f * std::sin(kTau * 5 * t));
        },
        Wave::Sine, [=](float t) { return adsr(t, 0.3f, 0.2f, 0.8f, 0.5f, d); });
    // The overtone follows twice the arch but has neither the vibrato nor the second call's
    // sinking, so it isn't locked exactly an octave above the main tone.
    mixInto(s,
            tone(
                d, [=](float t) { return 2 * f0 * (1 + 0.6f * std::sin(3.1415927f * t / d)); },
                Wave::Sine, [=](float t) { return 0.25f * adsr(t, 0.4f, 0.2f, 0.8f, 0.5f, d); }),
            0);
    return s;
}

// The pitch drops by 40 percent within 0.16 s, from 420 to 252 Hz in the first call, which gives
// the bark its snap. A 0.04 s noise burst is laid over the start of each bark as its attack.
Samples barkVoice(float p, bool b, GenRandom& r) {
    Samples out;
    const int n = b ? 1 : 2;
    for (int k = 0; k < n; ++k) {
        const float d = 0.16f;
        const float f0 = (b ? 480.0f : 420.0f) * p;
        Samples c = call(
            d, [=](float t) { return f0 * (1 - 0.4f * t / d); },
            [=](float t) { return adsr(t, 0.005f, 0.04f, 0.7f, 0.08f, d); },
            [=](float t) { return glide(t, 800, 500, d) * p; }, [=](float) { return 1300 * p; });
        Samples n = noise(0.04f, r, [](float t) { return fall(t, 0.012f) * 0.5f; });
        bandpass(
            n, [=](float) { return 1000 * p; }, 1.5f);
        mixInto(c, n, 0, 1);
        mixInto(out, c, 0.24f * static_cast<float>(k));
    }
    return out;
}

// The base pitch falls from 620 to 340 Hz under a strong shake of 10 percent nine times a second.
// The two formants move towards each other meanwhile, changing the vowel along the call.
Samples neighVoice(float p, bool b, GenRandom&) {
    const float d = b ? 0.6f : 1.0f;
    return call(
        d, [=](float t) { return (620 - 280 * t / d) * p * (1 + 0.1f * std::sin(kTau * 9 * t)); },
        [=](float t) { return adsr(t, 0.03f, 0.1f, 0.8f, 0.3f, d); },
        [=](float t) { return glide(t, 500, 750, d) * p; },
        [=](float t) { return glide(t, 2200, 1400, d) * p; });
}

// The loudness flutters between 0.5 and 1 times its level 23 times a second for roughness. The
// breath noise uses the same envelope times without the flutter, so it fills the dips and fades
// out along with the voice.
Samples roarVoice(float p, bool b, GenRandom& r) {
    const float d = b ? 0.6f : 1.1f;
    Samples c = call(
        d, [=](float t) { return 120 * p * (1 + 0.3f * std::sin(3.1415927f * t / d)); },
        [=](float t) {
            return adsr(t, 0.12f, 0.2f, 0.8f, 0.4f, d) * (0.75f + 0.25f * std::sin(kTau * 23 * t));
        },
        [=](float) { return 700 * p; }, [=](float) { return 1150 * p; }, Wave::Saw, 4);
    Samples n = noise(d, r, [=](float t) { return 0.35f * adsr(t, 0.12f, 0.2f, 0.8f, 0.4f, d); });
    lowpass(n, 1200);
    mixInto(c, n, 0, 1);
    return c;
}

Samples meowVoice(float p, bool b, GenRandom&) {
    const float d = b ? 0.4f : 0.65f;
    return call(
        d,
        [=](float t) {
            return (b ? 700.0f : 600.0f) * p * (1 + 0.3f * std::sin(3.1415927f * t / d));
        },
        [=](float t) { return adsr(t, 0.04f, 0.1f, 0.8f, 0.2f, d); },
        [=](float t) {
            // `u` is the position in the call from 0 to 1. The mouth opens in the first half and
            // closes in the second; both glides meet at 800 Hz, so the formant doesn't jump at the
            // middle.
            const float u = t / d;
            return (u < 0.5f ? glide(u, 300, 800, 0.5f) : glide(u - 0.5f, 800, 450, 0.5f)) * p;
        },
        [=](float t) { return glide(t, 2300, 900, d) * p; });
}

Samples mooVoice(float p, bool b, GenRandom&) {
    const float d = b ? 0.8f : 1.3f;
    return call(
        d, [=](float t) { return 150 * p * (1 - 0.15f * t / d); },
        [=](float t) { return adsr(t, 0.2f, 0.2f, 0.85f, 0.35f, d); },
        [=](float t) { return glide(t, 260, 420, d * 0.5f) * p; },
        [=](float t) { return glide(t, 650, 850, d) * p; });
}

// The pitch rise is per second, not per call: over 0.16 s it adds 8 percent, from 230 to about 248
// Hz.
Samples oinkVoice(float p, bool b, GenRandom&) {
    Samples out;
    for (int k = 0; k < (b ? 1 : 2); ++k)
        mixInto(
            out,
            call(
                0.16f, [=](float t) { return 230 * p * (1 + 0.5f * t); },
                [](float t) { return adsr(t, 0.01f, 0.03f, 0.8f, 0.06f, 0.16f); },
                [=](float) { return 420 * p; }, [=](float) { return 1800 * p; }, Wave::Pulse, 8),
            0.2f * static_cast<float>(k));
    return out;
}

// The bleat comes from the loudness, which swings between 0.2 and 1 times its level seven times a
// second while the pitch barely falls.
Samples baaVoice(float p, bool b, GenRandom&) {
    const float d = b ? 0.5f : 0.8f;
    return call(
        d, [=](float t) { return 330 * p * (1 - 0.1f * t / d); },
        [=](float t) {
            return adsr(t, 0.05f, 0.1f, 0.8f, 0.25f, d) * (0.6f + 0.4f * std::sin(kTau * 7 * t));
        },
        [=](float) { return 800 * p; }, [=](float) { return 1300 * p; });
}

// The last cluck is drawn out to 0.2 s and rises by 40 percent, from 380 to 532 Hz; those before
// it are 0.08 s long and flat, with 0.04 s of silence after them.
Samples cluckVoice(float p, bool b, GenRandom&) {
    Samples out;
    const int n = b ? 2 : 4;
    for (int k = 0; k < n; ++k) {
        const float d = k + 1 == n ? 0.2f : 0.08f;
        mixInto(out,
                call(
                    d, [=](float t) { return 380 * p * (1 + (k + 1 == n ? 0.4f : 0.0f) * t / d); },
                    [=](float t) { return adsr(t, 0.005f, 0.02f, 0.7f, d * 0.5f, d); },
                    [=](float) { return 600 * p; }, [=](float) { return 1000 * p; }),
                0.12f * static_cast<float>(k));
    }
    return out;
}

Samples quackVoice(float p, bool b, GenRandom&) {
    Samples out;
    for (int k = 0; k < (b ? 1 : 2); ++k)
        mixInto(out,
                call(
                    0.22f, [=](float t) { return 260 * p * (1 - 0.25f * t / 0.22f); },
                    [](float t) { return adsr(t, 0.005f, 0.05f, 0.8f, 0.08f, 0.22f); },
                    [=](float) { return 750 * p; }, [=](float) { return 1650 * p; }, Wave::Saw, 9),
                0.28f * static_cast<float>(k));
    return out;
}

// Odd notes are 8 percent higher, so a tweet alternates between 2600 and 2808 Hz. A `kind` other
// than "tweet" takes the lower base of 1800 Hz.
Samples tweetOrChirp(float p, bool b, GenRandom&, std::string_view kind) {
    Samples out;
    const int n = b ? 2 : 4;
    for (int k = 0; k < n; ++k) {
        const float d = 0.07f;
        const float f0 =
            (kind == "tweet" ? 2600.0f : 1800.0f) * p * (1 + 0.08f * static_cast<float>(k % 2));
        mixInto(out,
                tone(
                    d, [=](float t) { return f0 * (1 + 0.5f * t / d); }, Wave::Sine,
                    [=](float t) { return adsr(t, 0.005f, 0.01f, 0.9f, 0.03f, d); }),
                0.1f * static_cast<float>(k));
    }
    return out;
}

// A long hoot comes first, then short ones. `at` adds up the lengths and a 0.09 s rest, so the
// notes start at 0, 0.41 and 0.66 s; the second call stops after two.
Samples hootVoice(float p, bool b, GenRandom&) {
    Samples out;
    const float lens[3] = {0.32f, 0.16f, 0.16f};
    float at = 0;
    for (int k = 0; k < (b ? 2 : 3); ++k) {
        const float d = lens[k];
        Samples s = tone(
            d, [=](float t) { return 390 * p * (1 - 0.06f * t / d); }, Wave::Sine,
            [=](float t) { return adsr(t, 0.04f, 0.04f, 0.85f, 0.08f, d); });
        mixInto(s,
                tone(
                    d, [=](float) { return 780 * p; }, Wave::Sine,
                    [=](float t) { return 0.15f * adsr(t, 0.04f, 0.04f, 0.85f, 0.08f, d); }),
                0);
        mixInto(out, s, at);
        at += d + 0.09f;
    }
    return out;
}

// The noise is mixed in before the bandpass, so tone and hiss go through the same falling band and
// sound like one voice. The tone draws its 2 percent jitter from `r` before the noise does, so the
// order also fixes the samples.
Samples screechVoice(float p, bool b, GenRandom& r) {
    const float d = b ? 0.45f : 0.75f;
    Samples s = tone(
        d, [=, &r](float t) { return (1700 - 500 * t / d) * p * (1 + 0.02f * r.signedUnit()); },
        Wave::Saw, [=](float t) { return adsr(t, 0.02f, 0.1f, 0.7f, 0.3f, d); });
    Samples n = noise(d, r, [=](float t) { return 0.3f * adsr(t, 0.02f, 0.1f, 0.7f, 0.3f, d); });
    mixInto(s, n, 0, 1);
    bandpass(
        s, [=](float t) { return glide(t, 3000, 2200, d) * p; }, 2);
    return s;
}

Samples honkVoice(float p, bool b, GenRandom&) {
    Samples out;
    for (int k = 0; k < (b ? 1 : 2); ++k)
        mixInto(out,
                call(
                    0.32f, [=](float) { return 330 * p; },
                    [](float t) { return adsr(t, 0.02f, 0.05f, 0.85f, 0.1f, 0.32f); },
                    [=](float) { return 620 * p; }, [=](float) { return 1050 * p; }, Wave::Saw, 7),
                0.4f * static_cast<float>(k));
    return out;
}

// The pitch slides from 300 to 520 Hz in the first 40 percent of the call, and fmin then holds it
// there: in the 1 s call the top is reached at 0.4 s.
Samples trumpetVoice(float p, bool b, GenRandom&) {
    const float d = b ? 0.6f : 1.0f;
    Samples s = tone(
        d,
        [=](float t) {
            return (300 + 220 * std::fmin(t / (d * 0.4f), 1.0f)) * p *
                   (1 + 0.015f * std::sin(kTau * 6 * t));
        },
        Wave::Saw, [=](float t) { return adsr(t, 0.08f, 0.1f, 0.9f, 0.25f, d); });
    lowpass(s, 3800);
    return s;
}

// Eight bursts of 0.06 s start 0.085 s apart, so the long call lasts about 0.66 s and the short
// one, with four, about 0.32 s.
Samples chatterVoice(float p, bool b, GenRandom&) {
    Samples out;
    const int n = b ? 4 : 8;
    for (int k = 0; k < n; ++k)
        mixInto(out,
                call(
                    0.06f, [=](float t) { return (900 + 300 * t / 0.06f) * p; },
                    [](float t) { return adsr(t, 0.005f, 0.01f, 0.8f, 0.02f, 0.06f); },
                    [=](float) { return 350 * p; }, [=](float) { return 2500 * p; }),
                0.085f * static_cast<float>(k));
    return out;
}

Samples howlVoice(float p, bool b, GenRandom&) {
    const float d = b ? 0.9f : 1.5f;
    return call(
        d,
        [=](float t) {
            return 360 * p * (1 + 0.6f * std::sin(3.1415927f * t / d)) *
                   (1 + 0.02f * std::sin(kTau * 5 * t));
        },
        [=](float t) { return adsr(t, 0.2f, 0.2f, 0.85f, 0.4f, d); },
        [=](float) { return 400 * p; }, [=](float) { return 800 * p; }, Wave::Triangle, 4);
}

// The sign of a 28 Hz sine switches the loudness between full and a quarter, which cuts the low
// tone into separate pulses, nearly eight in each 0.28 s croak.
Samples croakVoice(float p, bool b, GenRandom&) {
    Samples out;
    for (int g = 0; g < (b ? 1 : 2); ++g) {
        const float d = 0.28f;
        Samples c = call(
            d, [=](float) { return 95 * p; },
            [=](float t) {
                return adsr(t, 0.01f, 0.03f, 0.8f, 0.06f, d) *
                       (std::sin(kTau * 28 * t) > 0 ? 1.0f : 0.25f);
            },
            [=](float) { return 500 * p; }, [=](float) { return 1400 * p; }, Wave::Pulse, 5);
        mixInto(out, c, 0.36f * static_cast<float>(g));
    }
    return out;
}

// The largest dimension stands for the size. The floor of 0.5 also keeps the square roots below
// from being zero for an entry without dimensions.
float sizeOf(const CreatureEntry& e) {
    return std::max({e.body.length, e.body.height, e.body.width, 0.5f});
}

// The body sounds depend on the creature's size only, in a few steps, so creatures of a size
// share one clip.
float stepHz(const CreatureEntry& e) {
    // Larger creatures step lower: size 4 gives 80 Hz, and size 2 gives 113 Hz, rounded to 110.
    // Rounding comes after the clamp, so the lower limit of 45 turns into 50.
    return std::round(std::clamp(160.0f / std::sqrt(sizeOf(e)), 45.0f, 140.0f) / 10) * 10;
}
float chompHz(const CreatureEntry& e) {
    return std::round(std::clamp(200.0f / std::sqrt(sizeOf(e)), 60.0f, 180.0f) / 20) * 20;
}
// Rounds to quarters: size 9 gives 1.33, which becomes 1.25.
float splashPitch(const CreatureEntry& e) {
    return std::round(std::clamp(4.0f / std::sqrt(sizeOf(e)), 0.5f, 2.0f) * 4) / 4;
}

// The sine sinks by about a fifth over its 0.14 s, from 80 to 63 Hz for a creature of size 4, for
// a soft thud; the brief noise on top is the contact with the ground.
Samples stepSound(const CreatureEntry& e, GenRandom& r) {
    const float f = stepHz(e);
    Samples s = tone(
        0.14f, [=](float t) { return f * (1 - 1.5f * t); }, Wave::Sine,
        [](float t) { return fall(t, 0.035f); });
    Samples n = noise(0.05f, r, [](float t) { return 0.35f * fall(t, 0.01f); });
    lowpass(n, 1800);
    mixInto(s, n, 0, 1);
    return s;
}

// Takes no creature, which is why its recipe is the plain name "flap". Two noise swishes of 0.14 s
// start 0.17 s apart, each with a rising band.
Samples flapSound(GenRandom& r) {
    Samples out;
    for (int k = 0; k < 2; ++k) {
        Samples n =
            noise(0.14f, r, [](float t) { return adsr(t, 0.03f, 0.03f, 0.6f, 0.07f, 0.14f); });
        bandpass(
            n, [](float t) { return glide(t, 500, 1300, 0.14f); }, 1.2f);
        mixInto(out, n, 0.17f * static_cast<float>(k));
    }
    return out;
}

// The low tone is added after the bandpass, as a filter centred on 1900 Hz would weaken a tone of
// 60 to 180 Hz. The two bites start 0.16 s apart.
Samples chompSound(const CreatureEntry& e, GenRandom& r) {
    Samples out;
    const float f = chompHz(e);
    for (int k = 0; k < 2; ++k) {
        Samples n = noise(0.07f, r, [](float t) { return fall(t, 0.018f); });
        bandpass(
            n, [](float) { return 1900; }, 1.0f);
        mixInto(n,
                tone(
                    0.08f, [=](float) { return f; }, Wave::Sine,
                    [](float t) { return 0.6f * fall(t, 0.02f); }),
                0);
        mixInto(out, n, 0.16f * static_cast<float>(k));
    }
    return out;
}

// Every voice kind's recipe, in the order of kVoiceKinds.
struct VoiceRecipe {
    std::string_view kind;
    // A plain function pointer, so a recipe can't capture anything; the shared functions get their
    // kind through small lambdas that pass it as a literal.
    Samples (*make)(float pitch, bool second, GenRandom& random);
};
constexpr VoiceRecipe kVoiceRecipes[] = {
    {"bubble", bubbleVoice},
    {"splash", splashVoice},
    {"click", clickVoice},
    {"hiss", hissVoice},
    {"squeak", squeakVoice},
    {"buzz", buzzVoice},
    {"grunt", [](float p, bool b, GenRandom& r) { return gruntOrGrowl(p, b, r, "grunt"); }},
    {"growl", [](float p, bool b, GenRandom& r) { return gruntOrGrowl(p, b, r, "growl"); }},
    {"snort", snortVoice},
    {"song", songVoice},
    {"bark", barkVoice},
    {"neigh", neighVoice},
    {"roar", roarVoice},
    {"meow", meowVoice},
    {"moo", mooVoice},
    {"oink", oinkVoice},
    {"baa", baaVoice},
    {"cluck", cluckVoice},
    {"quack", quackVoice},
    {"tweet", [](float p, bool b, GenRandom& r) { return tweetOrChirp(p, b, r, "tweet"); }},
    {"chirp", [](float p, bool b, GenRandom& r) { return tweetOrChirp(p, b, r, "chirp"); }},
    {"hoot", hootVoice},
    {"screech", screechVoice},
    {"honk", honkVoice},
    {"trumpet", trumpetVoice},
    {"chatter", chatterVoice},
    {"howl", howlVoice},
    {"croak", croakVoice},
};

// Runs at compile time. Sizes are compared first, because the loop indexes both tables with one
// counter.
constexpr bool recipesFollowTheKinds() {
    if (std::size(kVoiceRecipes) != std::size(kVoiceKinds)) return false;
    for (std::size_t i = 0; i < std::size(kVoiceKinds); ++i)
        if (kVoiceRecipes[i].kind != kVoiceKinds[i]) return false;
    return true;
}
static_assert(recipesFollowTheKinds(),
              "every voice kind of content/voice_kinds.h needs its recipe here, in the same order");

}  // namespace

// Uses the same rounded values as the sounds themselves, so a key changes when the sound's size
// step does. Times 100 keeps two decimals in a whole number: a splash pitch of 1.25 gives
// "splash-125". Voices carry the creature's name, so two creatures of one voice kind don't share a
// key.
std::string soundRecipe(const CreatureEntry& creature, std::string_view name) {
    auto number = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100))); };
    if (name == "step") return "step-" + number(stepHz(creature));
    if (name == "chomp") return "chomp-" + number(chompHz(creature));
    if (name == "splash") return "splash-" + number(splashPitch(creature));
    if (name == "flap") return "flap";
    return creature.name + "/" + std::string(name);
}

// Keep this in step with the branches of synthCreatureSound: a name added here alone would be
// reported as known but play the voice.
bool isSoundName(std::string_view name) {
    return name == "voice" || name == "voice2" || name == "step" || name == "splash" ||
           name == "flap" || name == "chomp";
}

// Asking the list of kinds is enough, since the static_assert above ties it to the recipe table.
bool isKnownVoice(std::string_view voice) {
    return isVoiceKind(voice);
}

std::vector<float> synthCreatureSound(const CreatureEntry& creature, std::string_view name,
                                      std::uint64_t seed, bool* known) {
    const bool recipe = isSoundName(name);
    if (!recipe) name = "voice";  // an unknown sound is the voice itself
    // Seeding from the recipe lets creatures with the same size step draw the same noise, while
    // "voice" and "voice2" are seeded apart. The name was replaced before this, so an unknown
    // sound matches "voice" sample for sample.
    GenRandom r(seed ^ hashText(soundRecipe(creature, name), 0x51ca));
    Voice v;
    v.pitch = std::clamp(creature.sound.pitch, 0.25f, 4.0f);
    v.random = &r;
    if (known) *known = recipe;
    Samples s;
    if (name == "step") {
        s = stepSound(creature, r);
    } else if (name == "splash") {
        // Replaces the creature's own pitch, because the splash recipe names the size step alone;
        // with the own pitch, creatures sharing a recipe would get different samples.
        v.pitch = splashPitch(creature);
        s = splashNoise(v, 0.5f);
    } else if (name == "flap") {
        s = flapSound(r);
    } else if (name == "chomp") {
        s = chompSound(creature, r);
    } else {
        v.second = name == "voice2";
        const auto* recipe =
            std::find_if(std::begin(kVoiceRecipes), std::end(kVoiceRecipes),
                         [&](const VoiceRecipe& vr) { return vr.kind == creature.sound.voice; });
        // Stops debug builds on an unlisted voice kind. Where asserts are compiled out, the check
        // below gives an empty sound instead of calling through the end of the table.
        assert(recipe != std::end(kVoiceRecipes) &&
               "a creature's voice kind is checked when the catalogue loads: build entries "
               "through loadCatalogue or give them a kind of kVoiceKinds");
        s = recipe == std::end(kVoiceRecipes) ? Samples{}
                                              : recipe->make(v.pitch, v.second, *v.random);
    }
    finish(s, 0.8f);
    return s;
}

}  // namespace pellora::gen
