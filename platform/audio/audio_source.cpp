/*
 * Holds one object's playback settings and turns play requests into voices of the Audio service.
 * voice_ remembers only the main voice started by play(); one-shots are started without keeping
 * their id, so they can overlap and are reached only through the source as a whole. Setters store
 * the value first and then have the service pass it to the voices already playing.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace pl {

// Copies the clip and settings but not voice_, so a copy does not control the original's playing
// voice.
AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf(o),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      playOnAwake_(o.playOnAwake_),
      mute_(o.mute_) {}

Audio* AudioSource::audio() const {
    Audio* a = engine().services().find<Audio>();
    // Warns once per source, so repeated calls without a service do not flood the log.
    if (!a && !warned_) {
        warned_ = true;
        log("audio: no Audio service, so " + gameObject().name() +
            " stays silent; add one with "
            "engine.addSystemService(std::make_unique<pl::Audio>(...))");
    }
    return a;
}

bool AudioSource::canPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    log("audio: " + gameObject().name() + " cannot " + what + ": its source is disabled");
    return false;
}

void AudioSource::setVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (Audio* a = audio()) a->sourceChanged(*this);
}

void AudioSource::setPitch(float pitch) {
    // Pitch 0 is allowed: the voice then stays at its position and does not reach its end.
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, 3.0f) : 1.0f;
    if (Audio* a = audio()) a->sourceChanged(*this);
}

void AudioSource::setLoop(bool on) {
    loop_ = on;
    if (Audio* a = audio()) a->sourceChanged(*this);
}

void AudioSource::setMute(bool on) {
    mute_ = on;
    if (Audio* a = audio()) a->sourceChanged(*this);
}

void AudioSource::play() {
    if (!canPlay("play")) return;
    Audio* a = audio();
    if (!a) return;
    // Only the previous main voice is cut; one-shots play on. This happens before the clip check,
    // so play() with no clip still silences the old sound.
    if (voice_) a->stopVoice(voice_);
    voice_ = 0;
    if (!clip_) {
        log("audio: " + gameObject().name() + " has no clip to play");
        return;
    }
    voice_ = a->startVoice(*this, clip_, 1.0f, false, 0.0);
}

void AudioSource::playOneShot(AudioClipPtr clip, float volumeScale) {
    if (!canPlay("play a one-shot")) return;
    Audio* a = audio();
    if (!a) return;
    if (!clip) {
        log("audio: " + gameObject().name() + " was asked to play an empty clip once");
        return;
    }
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    a->startVoice(*this, std::move(clip), scale, true, 0.0);
}

void AudioSource::stop() {
    voice_ = 0;
    // Looks the service up directly, so stopping without one logs no warning. Unlike play(), this
    // ends the source's one-shots too.
    if (Audio* a = engine().services().find<Audio>()) a->stopVoicesOf(*this);
}

bool AudioSource::isPlaying() const {
    const Audio* a = engine().services().find<Audio>();
    return a && a->isSounding(*this);
}

float AudioSource::time() const {
    const Audio* a = engine().services().find<Audio>();
    // voice_ is not cleared when a clip ends by itself; the service then finds no such voice and
    // the result is 0.
    return a && voice_ ? static_cast<float>(a->positionOf(voice_)) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    if (Audio* a = audio(); a && voice_) a->seek(voice_, std::isfinite(seconds) ? seconds : 0.0);
}

void AudioSource::onEnabled() {
    // Runs on every enable, so a source that is disabled and enabled again starts its clip from
    // the beginning.
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisabled() {
    stop();
}

const OperationTable& AudioSource::operations() const {
    static const OperationTable table{op("Play", &AudioSource::play),
                                      op("Stop", &AudioSource::stop)};
    return table;
}

}  // namespace pl
