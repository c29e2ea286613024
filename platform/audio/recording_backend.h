#pragma once
// The backend of headless runs and tests: nothing is heard, everything is written down. A long
// run keeps the latest events only (a window of `keep`); the plays of each clip are counted for
// the whole run (or since clear()), so counts stay exact while memory stays bounded.

#include <cstddef>
#include <map>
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
    static constexpr std::size_t kDefaultKeep = 4096;
    explicit RecordingBackend(std::size_t keep = kDefaultKeep);

    std::string_view name() const override { return "recording"; }
    void start(const VoiceStart& voice) override;
    void stop(VoiceId id, bool finished, const AudioStamp& at) override;
    void update(VoiceId id, float volume, float pitch, bool muted, bool loop) override;
    void seek(VoiceId, double) override {}
    void setPaused(bool paused, const AudioStamp& at) override;
    void setMasterVolume(float volume) override { master_ = volume; }

    // The latest events, in order: all of them until the window is full, then at least the
    // last `keep`.
    const std::vector<AudioEvent>& events() const { return events_; }
    // Only the Play events of the window.
    std::vector<AudioEvent> plays() const;
    // How many voices of the clip named `clip` began since the start or the last clear().
    int playCount(std::string_view clip) const;
    // Clip names that began since the start or the last clear(), with their counts.
    const std::map<std::string, int, std::less<>>& playCounts() const { return counts_; }
    // Events let go of to keep the window.
    std::size_t dropped() const { return dropped_; }
    void clear();

    float masterVolume() const { return master_; }
    bool paused() const { return paused_; }
    // The present pitch of a playing voice (after live changes), or 0 when it is not playing.
    float pitchOf(VoiceId id) const;

  private:
    void record(AudioEvent e);

    struct Live {
        std::string clip, source;
        float pitch = 1;
    };
    std::size_t keep_;
    std::vector<AudioEvent> events_;
    std::map<std::string, int, std::less<>> counts_;
    std::size_t dropped_ = 0;
    std::unordered_map<VoiceId, Live> live_;
    float master_ = 1;
    bool paused_ = false;
};

}  // namespace pl
