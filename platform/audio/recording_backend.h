#pragma once
// The backend of headless runs and tests: nothing is heard, everything is written down.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace pl {

enum class AudioEventKind {
    Play,   // a voice began (held: asked for while audio was paused)
    Stop,   // a voice was stopped before its end
    End,    // a voice played its clip to the end
    Pause,  // the app-wide pause began
    Resume  // ... and ended
};

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    VoiceId voice = 0;   // 0 for Pause and Resume
    std::string clip;    // the clip's name
    std::string source;  // the name of the object carrying the source
    double gameTime = 0;
    double unscaledTime = 0;
    float pitch = 1;   // Play: the pitch it began with
    float volume = 1;  // Play: the source's volume times the one-shot's scale
    bool oneShot = false;
    bool loop = false;
    bool muted = false;
    bool held = false;
};

class RecordingBackend final : public AudioBackend {
  public:
    std::string_view name() const override { return "recording"; }
    void start(const VoiceStart& voice) override;
    void stop(VoiceId id, bool finished, const AudioStamp& at) override;
    void update(VoiceId id, float volume, float pitch, bool muted, bool loop) override;
    void seek(VoiceId, double) override {}
    void setPaused(bool paused, const AudioStamp& at) override;
    void setMasterVolume(float volume) override { master_ = volume; }

    // Everything so far, in order.
    const std::vector<AudioEvent>& events() const { return events_; }
    // Only the Play events.
    std::vector<AudioEvent> plays() const;
    // How many voices of the clip named `clip` began.
    int playCount(std::string_view clip) const;
    void clear() { events_.clear(); }

    float masterVolume() const { return master_; }
    bool paused() const { return paused_; }
    // The present pitch of a playing voice (after live changes), or 0 when it is not playing.
    float pitchOf(VoiceId id) const;

  private:
    struct Live {
        std::string clip, source;
        float pitch = 1;
    };
    std::vector<AudioEvent> events_;
    std::unordered_map<VoiceId, Live> live_;
    float master_ = 1;
    bool paused_ = false;
};

}  // namespace pl
