/*
 * Keeps a list of voices, each with a fractional position in its clip, and adds them up block by
 * block. mix() clears the block, has mixVoice() add each voice and advance its position, removes
 * the voices that report their end, and clips the sum. Control calls change the stored voices and
 * take effect in the next block.
 */
#include "platform/audio/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace pl {

namespace {
// A NaN would pass through std::clamp and spoil the voice's position for good, so non-finite
// values become 1. A pitch of 5 becomes 3, and -1 becomes 0.
float clampPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f;
}
}  // namespace

VoiceMixer::Voice* VoiceMixer::find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void VoiceMixer::start(const VoiceStart& s) {
    if (!s.clip) return;
    std::shared_ptr<const std::vector<float>> samples = s.clip->sharedSamples();
    // Without this a looping voice would reach fmod with a length of 0 in mixVoice().
    if (samples->size() < static_cast<std::size_t>(s.clip->channels())) return;  // no frame
    // Keeps ids unique, which find() relies on, and frees the old place before the limit is
    // checked.
    stop(s.id);
    if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());  // a stalled device
    Voice v;
    v.id = s.id;
    v.clip = s.clip;
    v.samples = std::move(samples);
    // 0.5 s into a 44100 Hz clip is frame 22050. An offset past the end is left for mixVoice() to
    // wrap or end.
    v.frame = std::max(0.0, s.offset) * s.clip->sampleRate();
    v.volume = s.volume;
    v.pitch = clampPitch(s.pitch);
    v.muted = s.muted;
    v.loop = s.loop;
    voices_.push_back(std::move(v));
}

void VoiceMixer::stop(VoiceId id) {
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void VoiceMixer::update(VoiceId id, float volume, float pitch, bool muted, bool loop) {
    if (Voice* v = find(id)) {
        v->volume = volume;
        v->pitch = clampPitch(pitch);
        v->muted = muted;
        v->loop = loop;
    }
}

void VoiceMixer::seek(VoiceId id, double seconds) {
    if (Voice* v = find(id)) v->frame = std::max(0.0, seconds) * v->clip->sampleRate();
}

double VoiceMixer::position(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return v.frame / v.clip->sampleRate();
    return -1;
}

bool VoiceMixer::mixVoice(Voice& v, float* out, int frames) const {
    const AudioClip& c = *v.clip;
    const std::vector<float>& data = *v.samples;  // the voice's own: a release leaves it be
    const std::size_t channels = static_cast<std::size_t>(c.channels());
    const std::size_t count = data.size() / channels;
    const double length = static_cast<double>(count);
    // A 24000 Hz clip at pitch 1 moves 0.5 clip frames per output frame at 48000 Hz.
    const double step = static_cast<double>(v.pitch) * c.sampleRate() / outputRate_;
    const float gain = v.muted ? 0.0f : v.volume * master_;
    const bool stereo = channels == 2;
    auto at = [&](std::size_t frame, std::size_t channel) {
        return frame < count ? data[frame * channels + channel] : 0.0f;
    };
    for (int i = 0; i < frames; ++i) {
        if (v.frame >= length) {
            if (!v.loop) return false;
            // Keeps the overshoot so the loop stays in time: with length 100, position 100.5 goes
            // on at 0.5.
            v.frame = std::fmod(v.frame, length);
        }
        const auto i0 = static_cast<std::size_t>(v.frame);
        const float f = static_cast<float>(v.frame - static_cast<double>(i0));
        // The sample after the last is the first again in a loop, silence otherwise.
        const std::size_t i1 = i0 + 1 < count ? i0 + 1 : (v.loop ? 0 : count);
        // Position 2.25 gives three quarters of frame 2 and one quarter of frame 3.
        const float l = at(i0, 0) + (at(i1, 0) - at(i0, 0)) * f;
        const float r = stereo ? at(i0, 1) + (at(i1, 1) - at(i0, 1)) * f : l;
        out[2 * i] += l * gain;
        out[2 * i + 1] += r * gain;
        v.frame += step;
    }
    return v.loop || v.frame < length;
}

void VoiceMixer::mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    if (paused_) return;
    // The predicate does the mixing itself, once per voice, and its result decides removal.
    std::erase_if(voices_, [&](Voice& v) { return !mixVoice(v, out, frames); });
    for (int i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace pl
