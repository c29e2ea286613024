/*
 * Writes down the calls a sound backend receives as a list of events. start() keeps each voice's
 * clip, source and pitch in live_, update() refreshes the pitch there, and stop() reads the entry
 * back to fill in the closing event, since it is given little more than an id. New events go
 * through record(), which trims the list and counts plays separately, so trimming leaves the
 * counts alone.
 */
#include "platform/audio/recording_backend.h"

#include <algorithm>

namespace pl {

RecordingBackend::RecordingBackend(std::size_t keep) : keep_(std::max<std::size_t>(keep, 1)) {}

void RecordingBackend::record(AudioEvent e) {
    // At twice the window, the older half goes: amortised constant time per event.
    if (events_.size() >= 2 * keep_) {
        // With keep_ at 4096, the event that finds 8192 stored drops 4096 of them first.
        const std::size_t drop = events_.size() - keep_;
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
    }
    // Counted before the push below moves the clip name out of e.
    if (e.kind == AudioEventKind::Play) ++counts_[e.clip];
    events_.push_back(std::move(e));
}

// Leaves live_ alone, so a voice started earlier still gets its closing event.
void RecordingBackend::clear() {
    events_.clear();
    counts_.clear();
}

void RecordingBackend::start(const VoiceStart& v) {
    AudioEvent e;
    e.kind = AudioEventKind::Play;
    e.voice = v.id;
    e.clip = v.clip ? v.clip->name() : std::string();
    e.source = v.sourceName;
    e.gameTime = v.at.gameTime;
    e.unscaledTime = v.at.unscaledTime;
    e.pitch = v.pitch;
    e.volume = v.volume;
    e.oneShot = v.oneShot;
    e.loop = v.loop;
    e.muted = v.muted;
    e.held = v.held;
    // Must precede record(), which takes the strings out of e.
    live_[v.id] = {e.clip, e.source, v.pitch};
    record(std::move(e));
}

void RecordingBackend::stop(VoiceId id, bool finished, const AudioStamp& at) {
    auto it = live_.find(id);
    // An id that is unknown or already stopped adds no event.
    if (it == live_.end()) return;
    AudioEvent e;
    e.kind = finished ? AudioEventKind::End : AudioEventKind::Stop;
    e.voice = id;
    e.clip = it->second.clip;
    e.source = it->second.source;
    e.gameTime = at.gameTime;
    e.unscaledTime = at.unscaledTime;
    e.pitch = it->second.pitch;
    record(std::move(e));
    live_.erase(it);
}

void RecordingBackend::update(VoiceId id, float, float pitch, bool, bool) {
    if (auto it = live_.find(id); it != live_.end()) it->second.pitch = pitch;
}

void RecordingBackend::setPaused(bool paused, const AudioStamp& at) {
    // Repeated calls are ignored, so Pause and Resume alternate.
    if (paused == paused_) return;
    paused_ = paused;
    AudioEvent e;
    e.kind = paused ? AudioEventKind::Pause : AudioEventKind::Resume;
    e.gameTime = at.gameTime;
    e.unscaledTime = at.unscaledTime;
    record(std::move(e));
}

std::vector<AudioEvent> RecordingBackend::plays() const {
    std::vector<AudioEvent> out;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(out),
                 [](const AudioEvent& e) { return e.kind == AudioEventKind::Play; });
    return out;
}

int RecordingBackend::playCount(std::string_view clip) const {
    auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

float RecordingBackend::pitchOf(VoiceId id) const {
    auto it = live_.find(id);
    return it == live_.end() ? 0.0f : it->second.pitch;
}

}  // namespace pl
