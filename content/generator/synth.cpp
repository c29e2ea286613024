/*
 * Makes and shapes sample buffers: oscillators and noise fill them, filters rework them in place,
 * and mixing adds one into another at a given time. Pitch, loudness and filter curves are read in
 * seconds from the buffer's start. The closing stage finds the loudest sample and scales
 * everything to the wanted peak, either in one go or range by range.
 */
#include "content/generator/synth.h"

#include <algorithm>
#include <cmath>

namespace pellora::gen::synth {

namespace {

constexpr float kTau = 6.2831853f;

float shape(Wave w, float phase) {
    switch (w) {
        case Wave::Sine: {
            // A parabola with one correction step: within 0.1 % of sin, without the call.
            const float y = 0.5f - phase;  // sin(2 pi phase) = sin(2 pi y), y in (-0.5, 0.5]
            // The parabola already meets the sine at 0 and at its peaks; the next line corrects
            // what lies between. At y = 1/12 (30 degrees) it gives 0.556, corrected to 0.5.
            float v = 8 * y - 16 * y * std::fabs(y);
            v += 0.225f * (v * std::fabs(v) - v);
            return v;
        }
        case Wave::Triangle:
            return 4 * std::fabs(phase - 0.5f) - 1;
        case Wave::Saw:
            return 2 * phase - 1;
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Pulse:
            // A quarter at 1 against three quarters at -0.33 averages out near zero, so the wave
            // has hardly any constant offset.
            return phase < 0.25f ? 1.0f : -0.33f;
    }
    return 0;
}

}  // namespace

Samples tone(float seconds, const Curve& hz, Wave wave, const Curve& amp) {
    Samples out(static_cast<std::size_t>(frames(seconds)));
    const float dt = 1.0f / static_cast<float>(kSampleRate);
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        out[i] = shape(wave, phase) * amp(t);
        // The phase is summed up sample by sample, so a changing pitch bends the wave without a
        // jump. Negative frequencies count as 0.
        phase += std::fmax(hz(t), 0.0f) * dt;
        // Keeps the phase in the 0 to 1 range that shape() expects.
        phase -= std::floor(phase);
    }
    return out;
}

Samples sine(float seconds, float hz, const Curve& amp) {
    // A rotating phasor: no sine call per sample.
    Samples out(static_cast<std::size_t>(frames(seconds)));
    const float w = kTau * hz / static_cast<float>(kSampleRate);
    const float c = std::cos(w), sn = std::sin(w);
    float x = 1, y = 0;
    const float dt = 1.0f / static_cast<float>(kSampleRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = y * amp(static_cast<float>(i) * dt);
        // Held in `nx` because the next line still needs the old `x`.
        const float nx = x * c - y * sn;
        y = x * sn + y * c;
        x = nx;
        if ((i & 1023) == 1023) {  // keep the phasor on the unit circle
            const float k = 1.0f / std::sqrt(x * x + y * y);
            x *= k;
            y *= k;
        }
    }
    return out;
}

// Draws one random number a sample, so a changed length also shifts what later users of `random`
// get.
Samples noise(float seconds, GenRandom& random, const Curve& amp) {
    Samples out(static_cast<std::size_t>(frames(seconds)));
    const float dt = 1.0f / static_cast<float>(kSampleRate);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = random.signedUnit() * amp(static_cast<float>(i) * dt);
    return out;
}

float adsr(float t, float a, float d, float s, float r, float length) {
    if (t < 0 || t > length) return 0;
    float v;
    if (t < a)
        v = t / std::fmax(a, 1e-4f);
    else if (t < a + d)
        v = 1 - (1 - s) * (t - a) / std::fmax(d, 1e-4f);
    else
        v = s;
    const float untilEnd = length - t;
    // The release scales whatever level the note has: with sustain 0.6 and a release of 0.04 s,
    // 0.02 s before the end gives 0.3.
    if (untilEnd < r) v *= untilEnd / std::fmax(r, 1e-4f);
    return v;
}

void lowpass(Samples& s, float hz) {
    // The share of the gap to the input closed at each sample; a higher `hz` brings it nearer 1
    // and lets more through.
    const float k = 1 - std::exp(-kTau * hz / static_cast<float>(kSampleRate));
    float y = 0;
    for (float& x : s) {
        y += k * (x - y);
        x = y;
    }
}

void highpass(Samples& s, float hz) {
    const float k = 1 - std::exp(-kTau * hz / static_cast<float>(kSampleRate));
    float low = 0;
    for (float& x : s) {
        low += k * (x - low);
        // Taking the low-passed signal away leaves the highs.
        x -= low;
    }
}

void bandpass(Samples& s, const Curve& hz, float q) {
    // A state-variable filter, retuned every 32 samples (under 1.5 ms: inaudible).
    constexpr std::size_t kRetune = 32;
    float low = 0, band = 0, g = 0;
    const float damp = 1.0f / std::fmax(q, 0.5f);
    const float dt = 1.0f / static_cast<float>(kSampleRate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i % kRetune == 0) {
            // Keeps the centre between 20 Hz and a fifth of the sample rate, so `g` is at most
            // about 1.18.
            const float f =
                std::fmin(std::fmax(hz(static_cast<float>(i) * dt), 20.0f), kSampleRate * 0.2f);
            g = 2 * std::sin(3.1415927f * f / static_cast<float>(kSampleRate));
        }
        // The order matters: `high` uses the new `low`, and `band` the new `high`.
        low += g * band;
        const float high = s[i] - low - damp * band;
        band += g * high;
        s[i] = band;
    }
}

Samples formants(const Samples& source, const Curve& f1, const Curve& f2, const Curve& f3,
                 float q) {
    Samples out(source.size(), 0.0f);
    const Curve* bands[3] = {&f1, &f2, f3 ? &f3 : nullptr};
    const float gains[3] = {1.0f, 0.6f, 0.3f};
    for (int b = 0; b < 3; ++b) {
        if (!bands[b] || !*bands[b]) continue;
        // Each formant filters a fresh copy of the source, so the bands add up side by side
        // instead of narrowing one another.
        Samples part = source;
        bandpass(part, *bands[b], q);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += part[i] * gains[b];
    }
    return out;
}

void mixInto(Samples& into, const Samples& add, float atSeconds, float gain) {
    // A negative start counts as 0.
    const std::size_t at = static_cast<std::size_t>(std::max(0, frames(atSeconds)));
    // Only grows the buffer; a gap before the added part is silence.
    if (into.size() < at + add.size()) into.resize(at + add.size(), 0.0f);
    for (std::size_t i = 0; i < add.size(); ++i)
        into[at + i] += add[i] * gain;
}

float loudest(const Samples& s, std::size_t begin, std::size_t end) {
    float top = 0;
    // Skips NaN and infinity, which would spoil the scale; scaleRange() turns them into 0.
    for (std::size_t i = begin; i < end && i < s.size(); ++i)
        if (std::isfinite(s[i])) top = std::max(top, std::fabs(s[i]));
    return top;
}

std::size_t fadeLength(const Samples& s, bool fadeEnds) {
    // At most a quarter of the sound at each end, so the two fades never overlap.
    return fadeEnds ? std::min<std::size_t>(s.size() / 4, static_cast<std::size_t>(frames(0.004f)))
                    : 0;
}

void scaleRange(Samples& s, std::size_t begin, std::size_t end, float top, float peak,
                std::size_t fadeLen) {
    // Near silence gives 0 instead of a huge gain. A top of 1.6 with a peak of 0.8 halves each
    // sample.
    const float k = top > 1e-6f ? peak / top : 0.0f;
    for (std::size_t i = begin; i < end && i < s.size(); ++i) {
        float v = std::isfinite(s[i]) ? s[i] * k : 0.0f;
        if (fadeLen && i < fadeLen) v *= static_cast<float>(i) / static_cast<float>(fadeLen);
        // Counts from the end of the whole buffer, not of the range, so the size must not change
        // between parts. The last sample becomes 0.
        if (fadeLen && s.size() - i <= fadeLen)
            v *= static_cast<float>(s.size() - i - 1) / static_cast<float>(fadeLen);
        s[i] = std::clamp(v, -1.0f, 1.0f);
    }
}

void finish(Samples& s, float peak, bool fadeEnds) {
    // An empty sound becomes 50 ms of silence.
    if (s.empty()) s.assign(static_cast<std::size_t>(frames(0.05f)), 0.0f);
    scaleRange(s, 0, s.size(), loudest(s, 0, s.size()), peak, fadeLength(s, fadeEnds));
}

}  // namespace pellora::gen::synth
