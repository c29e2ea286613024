/*
 * Builds clips either from samples given up front or from a function that makes them on demand.
 * sharedSamples() is the one place that runs that function, and release() drops the result so the
 * next request runs it again, unless the clip is of the keep-once kind. The mutex guards samples_,
 * while the frame count is atomic and can be read without it.
 */
#include "platform/audio/audio_clip.h"

#include <cassert>

namespace pl {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::make_shared<const std::vector<float>>(std::move(samples))),
      frames_(samples_->size() / static_cast<std::size_t>(channels)),
      channels_(channels),
      sampleRate_(sampleRate) {}

AudioClipPtr AudioClip::fromSamples(std::string name, std::vector<float> samples, int channels,
                                    int sampleRate) {
    assert((channels == 1 || channels == 2) && "AudioClip::fromSamples: pass 1 or 2 channels");
    assert(sampleRate > 0 && "AudioClip::fromSamples: the sample rate must be above 0 Hz");
    // With asserts compiled out, bad arguments fall back to usable values, which also keeps the
    // divisions by the channel count valid.
    if (channels != 1 && channels != 2) channels = 1;
    if (sampleRate <= 0) sampleRate = 44100;
    // Seven stereo samples become six, that is three whole frames.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

AudioClipPtr AudioClip::deferred(std::string name, std::function<std::vector<float>()> make,
                                 int channels, int sampleRate) {
    std::shared_ptr<AudioClip> clip = std::const_pointer_cast<AudioClip>(
        fromSamples(std::move(name), std::vector<float>{}, channels, sampleRate));
    // Without a function the clip stays a valid, empty one with zero frames.
    if (make) {
        clip->make_ = std::move(make);
        clip->samples_.reset();
        clip->frames_ = kUnknown;
    }
    return clip;
}

AudioClipPtr AudioClip::madeOnce(std::string name, std::function<std::vector<float>()> make,
                                 int channels, int sampleRate) {
    AudioClipPtr clip = deferred(std::move(name), std::move(make), channels, sampleRate);
    const_cast<AudioClip&>(*clip).keep_ = true;  // not shared yet
    return clip;
}

std::shared_ptr<const std::vector<float>> AudioClip::sharedSamples() const {
    // The lock is held while make_ runs, so threads asking together get one result. make_ must not
    // ask this same clip for its samples, as the mutex is not recursive.
    std::lock_guard lock(mutex_);
    if (!samples_) {
        std::vector<float> made = make_();
        made.resize(made.size() - made.size() % static_cast<std::size_t>(channels_));
        frames_.store(made.size() / static_cast<std::size_t>(channels_));
        samples_ = std::make_shared<const std::vector<float>>(std::move(made));
    }
    return samples_;
}

std::size_t AudioClip::frames() const {
    const std::size_t known = frames_.load();
    return known != kUnknown ? known
                             : sharedSamples()->size() / static_cast<std::size_t>(channels_);
}

bool AudioClip::made() const {
    std::lock_guard lock(mutex_);
    return samples_ != nullptr;
}

void AudioClip::release() const {
    if (!make_ || keep_) return;
    std::lock_guard lock(mutex_);
    // frames_ keeps its value, so length() stays known without making the samples again.
    samples_.reset();
}

AudioClipPtr AudioClip::fromSamples(std::string name, const std::vector<std::int16_t>& samples,
                                    int channels, int sampleRate) {
    std::vector<float> f(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return fromSamples(std::move(name), std::move(f), channels, sampleRate);
}

}  // namespace pl
