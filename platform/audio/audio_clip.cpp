#include "platform/audio/audio_clip.h"

#include <cassert>

namespace pl {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate) {}

AudioClipPtr AudioClip::fromSamples(std::string name, std::vector<float> samples, int channels,
                                    int sampleRate) {
    assert((channels == 1 || channels == 2) && "AudioClip::fromSamples: pass 1 or 2 channels");
    assert(sampleRate > 0 && "AudioClip::fromSamples: the sample rate must be above 0 Hz");
    if (channels != 1 && channels != 2) channels = 1;
    if (sampleRate <= 0) sampleRate = 44100;
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

AudioClipPtr AudioClip::deferred(std::string name, std::function<std::vector<float>()> make,
                                 int channels, int sampleRate) {
    AudioClipPtr made = fromSamples(std::move(name), std::vector<float>{}, channels, sampleRate);
    made->make_ = std::move(make);
    made->made_.store(!made->make_, std::memory_order_release);
    return made;
}

void AudioClip::makeSamples() const {
    std::call_once(once_, [this] {
        if (make_) {
            samples_ = make_();
            samples_.resize(samples_.size() -
                            samples_.size() % static_cast<std::size_t>(channels_));
            make_ = nullptr;  // its captures (a catalogue entry) go with it
        }
        made_.store(true, std::memory_order_release);
    });
}

AudioClipPtr AudioClip::fromSamples(std::string name, const std::vector<std::int16_t>& samples,
                                    int channels, int sampleRate) {
    std::vector<float> f(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        f[i] = static_cast<float>(samples[i]) / 32768.0f;
    return fromSamples(std::move(name), std::move(f), channels, sampleRate);
}

}  // namespace pl
