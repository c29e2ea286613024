#pragma once
// The browser's sound: the same software mixer as the desktop's, pulled by a Web Audio
// processing node on the page's main thread. Browsers start audio only after a user gesture:
// the context waits, suspended, for the page's first touch, click or key.

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/voice_mixer.h"

namespace pl {

class Log;

class WebAudioBackend final : public AudioBackend {
  public:
    // Null (logged) when the browser has no Web Audio.
    static std::unique_ptr<WebAudioBackend> open(Log& log);
    ~WebAudioBackend() override;

    std::string_view name() const override { return "web-audio"; }
    void start(const VoiceStart& voice) override { mixer_.start(voice); }
    void stop(VoiceId id, bool, const AudioStamp&) override { mixer_.stop(id); }
    void update(VoiceId id, float volume, float pitch, bool muted, bool loop) override {
        mixer_.update(id, volume, pitch, muted, loop);
    }
    void seek(VoiceId id, double seconds) override { mixer_.seek(id, seconds); }
    void setPaused(bool paused, const AudioStamp&) override { mixer_.setPaused(paused); }
    void setMasterVolume(float volume) override { mixer_.setMasterVolume(volume); }

    // The processing node's pull: `frames` stereo frames into planar `left` and `right`.
    void fill(float* left, float* right, int frames);

  private:
    explicit WebAudioBackend(int rate) : mixer_(rate) {}
    VoiceMixer mixer_;
    std::vector<float> interleaved_;
};

}  // namespace pl
