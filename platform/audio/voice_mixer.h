#pragma once
// The software mixer behind the device: sums the playing voices into interleaved stereo float
// frames at the output rate. Pitch is a playback rate: each voice walks its clip at
// pitch × clip rate ÷ output rate frames per output frame, reading between samples by linear
// interpolation, so pitch and volume can change while a voice plays. Mono clips go to both
// sides. Not thread-safe: the device backend guards it with a lock.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace pl {

class VoiceMixer {
  public:
    // Voices mixed at once; a new one beyond drops the oldest. Above the service's own limit,
    // since voices that ended there may still be finishing here.
    static constexpr std::size_t kMaxVoices = 128;

    explicit VoiceMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 48000) {}

    void start(const VoiceStart& v);
    void stop(VoiceId id);
    void update(VoiceId id, float volume, float pitch, bool muted, bool loop);
    void seek(VoiceId id, double seconds);
    void setPaused(bool paused) { paused_ = paused; }
    void setMasterVolume(float v) { master_ = v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }

    // Writes `frames` stereo frames (2 × frames floats) to `out`, clipped to [-1, 1]; silence
    // while paused, and then no voice moves on. Voices that reach their clip's end are dropped.
    void mix(float* out, int frames);

    int outputRate() const { return outputRate_; }
    std::size_t voiceCount() const { return voices_.size(); }
    // Seconds into its clip of a voice, or -1 when it is not playing.
    double position(VoiceId id) const;

  private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        std::shared_ptr<const std::vector<float>> samples;  // held while the voice plays
        double frame = 0;                                   // position in clip frames
        float volume = 1;
        float pitch = 1;
        bool muted = false;
        bool loop = false;
    };
    Voice* find(VoiceId id);
    // Adds one voice into `out`; false once it reached its end.
    bool mixVoice(Voice& v, float* out, int frames) const;

    std::vector<Voice> voices_;
    int outputRate_;
    float master_ = 1;
    bool paused_ = false;
};

}  // namespace pl
