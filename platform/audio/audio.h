#pragma once
// The audio service: which voices play, where each one stands in its clip, and the app-wide
// pause. Sources (AudioSource) ask it to start and stop voices; a backend makes them heard or
// records them (audio_backend.h).
//
// Voices play in real time: the time scale does not slow them, pitch does (a voice at pitch 2
// ends in half its clip's length). The service moves every voice on at step 1 of the frame
// (pollHost) by the frame's real duration times the voice's pitch, and ends the ones that
// reached their clip's end. While paused (setPaused(true)) every voice holds where it is;
// voices started meanwhile wait at their start; all go on together on resume. The pause lasts
// across scene loads until changed. A deferred clip (audio_clip.h) not heard for
// kForgetAfterSeconds lets its samples go, so memory holds only the sounds of late.
//
//   engine.addSystemService(std::make_unique<pl::Audio>(engine, pl::openAudioBackend(log)));

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/handle.h"
#include "platform/core/system.h"

namespace pl {

class AudioSource;
class Engine;

class Audio final : public EngineSystem {
  public:
    // At most this many voices sound at once; a new one beyond stops the oldest one-shot (or
    // the oldest voice when none is a one-shot).
    static constexpr std::size_t kMaxVoices = 64;
    // Real seconds after which a deferred clip nobody plays releases its samples.
    static constexpr double kForgetAfterSeconds = 30;

    Audio(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The app-wide pause: all sources fall silent and keep their places (true), or go on.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Scales everything heard, 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }

    AudioBackend& backend() const { return *backend_; }
    // Voices playing (held ones included).
    std::size_t voiceCount() const { return voices_.size(); }

    // Frame step 1: moves the voices on, ends the finished ones and releases the samples of
    // deferred clips not heard of late.
    void pollHost(Engine& engine) override;

  private:
    friend class AudioSource;
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> source;
        AudioClipPtr clip;
        double position = 0;  // seconds into the clip
        float volumeScale = 1;
        bool oneShot = false;
    };

    // Starts `clip` on `source` at `offset` seconds; returns its id (0 when nothing started).
    VoiceId startVoice(const AudioSource& source, AudioClipPtr clip, float volumeScale,
                       bool oneShot, double offset);
    void stopVoice(VoiceId id);
    void stopVoicesOf(const AudioSource& source);
    bool isSounding(const AudioSource& source) const;
    // Seconds into its clip of a voice (0 when it does not play).
    double positionOf(VoiceId id) const;
    void seek(VoiceId id, double seconds);
    // Passes a source's volume, pitch, mute and loop to its playing voices.
    void sourceChanged(const AudioSource& source);

    AudioStamp now() const;
    const Voice* find(VoiceId id) const;
    void makeRoom();
    void noteHeard(const AudioClipPtr& clip);
    void forgetUnheard();

    // Deferred clips played, with the real time they were last started.
    struct Heard {
        std::weak_ptr<const AudioClip> clip;
        double at = 0;
    };
    std::vector<Heard> heard_;

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    VoiceId nextVoice_ = 1;
    float master_ = 1;
    bool paused_ = false;
};

}  // namespace pl
