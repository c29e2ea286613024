#pragma once
// A component that plays clips through the engine's Audio service. play() (re)starts the
// source's own clip from its start; playOneShot() plays another clip over whatever sounds,
// without touching the source's own voice. Volume, pitch, mute and loop act at once on what
// plays, one-shots included.
//
// With playOnAwake (on by default) the source plays its clip every time it becomes enabled:
// when its object is first shown and again each time it is shown after being hidden. Hiding or
// disabling a source stops everything it plays, so hiding and showing its object restarts its
// clip from the beginning.

#include "platform/audio/audio.h"
#include "platform/core/component.h"

namespace pl {

class AudioSource final : public ComponentOf<AudioSource> {
    PL_COMPONENT("AudioSource");

  public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);  // copies the settings, not what plays

    const AudioClipPtr& clip() const { return clip_; }
    // The clip play() plays; a clip changed while playing goes on until the next play().
    void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    // 0..1.
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    // Speed and tone together, 0..3 (1 as recorded; 0 holds the sound still).
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool on);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    bool mute() const { return mute_; }
    // Muted voices go on silently.
    void setMute(bool on);

    // Plays the clip from its start, ending the source's own voice if it plays.
    void play();
    // Plays `clip` once over whatever sounds, at volume × `volumeScale`.
    void playOneShot(AudioClipPtr clip, float volumeScale = 1);
    // Stops everything this source plays.
    void stop();
    // True while anything this source plays sounds or is held by the app-wide pause.
    bool isPlaying() const;
    // Seconds into the clip of the source's own voice (0 when it does not play).
    float time() const;
    // Moves the source's own voice to `seconds` into its clip.
    void setTime(float seconds);

    void onEnabled() override;
    void onDisabled() override;
    const OperationTable& operations() const override;

  private:
    // The engine's Audio service, or null (with one log line per source).
    Audio* audio() const;
    bool canPlay(const char* what) const;

    AudioClipPtr clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    VoiceId voice_ = 0;  // the voice of play()
    mutable bool warned_ = false;
};

}  // namespace pl
