#pragma once
// Where the sound goes: the device behind the Audio service. The service decides what plays and
// keeps every voice's position; a backend makes it heard (SdlAudioBackend) or writes it down
// (RecordingBackend). Calls come from the main thread.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace pl {

using VoiceId = std::uint64_t;

// A moment on both clocks.
struct AudioStamp {
    double gameTime = 0;      // seconds of game time
    double unscaledTime = 0;  // seconds of real time
};

// A voice beginning to play.
struct VoiceStart {
    VoiceId id = 0;
    AudioClipPtr clip;
    double offset = 0;  // seconds into the clip
    float volume = 1;   // the source's volume times the one-shot's scale, 0..1
    float pitch = 1;    // playback speed and tone, 0..3
    bool loop = false;
    bool oneShot = false;
    bool muted = false;
    bool held = false;       // asked for while audio is paused: silent until it resumes
    std::string sourceName;  // the object carrying the source
    AudioStamp at;
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // A short name for log lines ("sdl-audio", "recording").
    virtual std::string_view name() const = 0;
    virtual void start(const VoiceStart& voice) = 0;
    // The voice ends: asked for (`finished` false) or because its clip played to the end.
    virtual void stop(VoiceId id, bool finished, const AudioStamp& at) = 0;
    // Live changes of a playing voice.
    virtual void update(VoiceId id, float volume, float pitch, bool muted, bool loop) = 0;
    // Moves a playing voice to `seconds` into its clip.
    virtual void seek(VoiceId id, double seconds) = 0;
    // The app-wide pause: every voice holds where it is, or goes on.
    virtual void setPaused(bool paused, const AudioStamp& at) = 0;
    // Scales everything heard, 0..1.
    virtual void setMasterVolume(float volume) = 0;
};

}  // namespace pl
