#pragma once
// The player's sound device on SDL2's audio. SDL opens the device (48 kHz, stereo, float; SDL
// converts to whatever the hardware takes) and pulls its stream from our own mixer from the
// device's thread: every voice is mixed by VoiceMixer, which resamples on the fly. So pitch and
// volume change smoothly while a voice plays and no resampled copies of clips are kept. Runs
// with SDL_AUDIODRIVER=dummy (no device, real-time pace).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/audio_backend.h"
#include "platform/audio/voice_mixer.h"

namespace pl {

class Log;

class SdlAudioBackend final : public AudioBackend {
  public:
    // Opens the default device; null, with a log line "audio: ...", when SDL's audio does not
    // start or no device opens.
    static std::unique_ptr<SdlAudioBackend> open(Log& log);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    std::string_view name() const override { return "sdl-audio"; }
    void start(const VoiceStart& voice) override;
    void stop(VoiceId id, bool finished, const AudioStamp& at) override;
    void update(VoiceId id, float volume, float pitch, bool muted, bool loop) override;
    void seek(VoiceId id, double seconds) override;
    void setPaused(bool paused, const AudioStamp& at) override;
    void setMasterVolume(float volume) override;

    // Output frames the device has taken so far (it pulls them from its own thread).
    std::uint64_t framesMixed() const { return framesMixed_.load(); }
    // Seconds into its clip of a voice as the device has played it, or -1 when it is not.
    double position(VoiceId id) const;
    // Voices the device is still mixing.
    std::size_t voiceCount() const;
    int outputRate() const { return mixer_.outputRate(); }

  private:
    explicit SdlAudioBackend(int rate) : mixer_(rate) {}
    static void fill(void* self, unsigned char* stream, int bytes);

    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 until open

    mutable std::mutex mutex_;  // between the main thread and the device's thread
    VoiceMixer mixer_;
    std::atomic<std::uint64_t> framesMixed_{0};
};

// The backend the player asks for: the SDL audio device, or when it cannot open, a
// RecordingBackend (the log says why).
std::unique_ptr<AudioBackend> openAudioBackend(Log& log);

}  // namespace pl
