/*
 * Keeps the list of playing voices and mirrors each change to the backend, stamped with both
 * clocks where the call takes a stamp. AudioSource starts, stops and seeks voices by id or by
 * source; pollHost then advances their positions by real time and ends those past their clip's
 * end. voices_ stays in start order because new voices are appended, and makeRoom relies on that.
 * A second list, heard_, tracks deferred clips so that their samples can be released once nothing
 * plays them.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace pl {

Audio::Audio(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    assert(backend_ && "Audio needs a backend: openAudioBackend(log) or a RecordingBackend");
}

Audio::~Audio() = default;

AudioStamp Audio::now() const {
    return {engine_.time().time(), engine_.time().unscaledTime()};
}

void Audio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_->setPaused(paused, now());
}

void Audio::setMasterVolume(float volume) {
    // NaN would pass through clamp, so non-finite input becomes full volume instead.
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    backend_->setMasterVolume(master_);
}

const Audio::Voice* Audio::find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void Audio::makeRoom() {
    if (voices_.size() < kMaxVoices) return;
    // The first match is the oldest one-shot, since voices_ is in start order. Looping and main
    // voices are given up only when there is no one-shot.
    auto victim =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; });
    if (victim == voices_.end()) victim = voices_.begin();
    backend_->stop(victim->id, false, now());
    voices_.erase(victim);
}

void Audio::noteHeard(const AudioClipPtr& clip) {
    if (!clip->deferredSamples()) return;
    const double at = engine_.time().unscaledTime();
    for (Heard& h : heard_)
        if (h.clip.lock() == clip) {
            h.at = at;
            return;
        }
    heard_.push_back({clip, at});
}

// A clip leaves heard_ when it has expired or when its samples are released. One last started at
// 100 s is considered from 130 s on, but stays listed while a voice still uses it. Starting it
// again after release adds a new entry.
void Audio::forgetUnheard() {
    const double now = engine_.time().unscaledTime();
    std::erase_if(heard_, [&](const Heard& h) {
        const AudioClipPtr clip = h.clip.lock();
        if (!clip) return true;
        if (now - h.at < kForgetAfterSeconds) return false;
        if (std::any_of(voices_.begin(), voices_.end(),
                        [&](const Voice& v) { return v.clip == clip; }))
            return false;  // a long loop still playing
        clip->release();
        return true;
    });
}

VoiceId Audio::startVoice(const AudioSource& source, AudioClipPtr clip, float volumeScale,
                          bool oneShot, double offset) {
    if (!clip) return 0;
    // The null check comes first so that an empty request never evicts a playing voice.
    makeRoom();
    noteHeard(clip);
    Voice v;
    // Ids only count up and are not reused, so an id a source still holds after its voice ended
    // matches nothing, and stopVoice, seek and positionOf treat it as not playing.
    v.id = nextVoice_++;
    v.source = Ref<AudioSource>(const_cast<AudioSource*>(&source));
    v.clip = clip;
    // length() generates a deferred clip's samples if its frame count is not known yet, so a first
    // start may take longer.
    v.position = std::clamp(offset, 0.0, static_cast<double>(clip->length()));
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;

    VoiceStart s;
    s.id = v.id;
    s.clip = std::move(clip);
    s.offset = v.position;
    s.volume = source.volume() * volumeScale;
    s.pitch = source.pitch();
    s.loop = !oneShot && source.loop();
    s.oneShot = oneShot;
    s.muted = source.mute();
    s.held = paused_;
    s.sourceName = source.gameObject().name();
    s.at = now();
    backend_->start(s);
    voices_.push_back(std::move(v));
    return s.id;
}

void Audio::stopVoice(VoiceId id) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices_.end()) return;
    backend_->stop(id, false, now());
    voices_.erase(it);
}

void Audio::stopVoicesOf(const AudioSource& source) {
    const Ref<AudioSource> ref(const_cast<AudioSource*>(&source));
    // The predicate runs once per voice, so each removed voice gives the backend exactly one stop.
    std::erase_if(voices_, [&](const Voice& v) {
        if (!(v.source == ref)) return false;
        backend_->stop(v.id, false, now());
        return true;
    });
}

bool Audio::isSounding(const AudioSource& source) const {
    const Ref<AudioSource> ref(const_cast<AudioSource*>(&source));
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == ref; });
}

double Audio::positionOf(VoiceId id) const {
    const Voice* v = find(id);
    return v ? v->position : 0.0;
}

void Audio::seek(VoiceId id, double seconds) {
    for (Voice& v : voices_)
        if (v.id == id) {
            v.position = std::clamp(seconds, 0.0, static_cast<double>(v.clip->length()));
            backend_->seek(id, v.position);
        }
}

void Audio::sourceChanged(const AudioSource& source) {
    const Ref<AudioSource> ref(const_cast<AudioSource*>(&source));
    for (const Voice& v : voices_)
        if (v.source == ref)
            backend_->update(v.id, source.volume() * v.volumeScale, source.pitch(), source.mute(),
                             !v.oneShot && source.loop());
}

void Audio::pollHost(Engine& engine) {
    // Runs before the pause check, so unused samples are still released while audio is paused.
    if (!heard_.empty()) forgetUnheard();
    if (paused_ || voices_.empty()) return;
    const double dt = engine.time().unscaledDeltaTime();
    std::erase_if(voices_, [&](Voice& v) {
        const AudioSource* src = v.source.get();
        if (!src) {  // its source went without stopping it
            backend_->stop(v.id, false, now());
            return true;
        }
        const double length = v.clip->length();
        v.position += dt * src->pitch();
        if (v.position < length) return false;
        // A loop keeps its overshoot: at 1.95 s of a 2 s clip, a 0.1 s step at pitch 1 gives 2.05,
        // which wraps to 0.05. The length check keeps fmod from dividing by zero; an empty clip
        // ends here even when looping.
        if (!v.oneShot && src->loop() && length > 0) {
            v.position = std::fmod(v.position, length);
            return false;
        }
        backend_->stop(v.id, true, now());
        return true;
    });
}

}  // namespace pl
