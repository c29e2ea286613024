#pragma once
// Sound clips: a name and mono or stereo samples at a sample rate, shared by the sources that
// play them. Clips are content, not scene objects: they are held by shared pointer. A generated
// clip may be deferred: its samples are made the first time its length or samples are asked
// for (on the main thread, when it is first played), so sounds nobody plays take no memory.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace pl {

class Log;
class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
  public:
    // A clip of interleaved float samples in [-1, 1]; `channels` is 1 or 2, `sampleRate` in Hz.
    // A trailing part-frame is dropped.
    static AudioClipPtr fromSamples(std::string name, std::vector<float> samples, int channels,
                                    int sampleRate);
    // A clip whose samples `make` returns when first needed, once, from whichever thread asks
    // first; until then it holds none. The clip is then as fromSamples(name, make(), ...).
    static AudioClipPtr deferred(std::string name, std::function<std::vector<float>()> make,
                                 int channels, int sampleRate);
    // The same from 16-bit samples.
    static AudioClipPtr fromSamples(std::string name, const std::vector<std::int16_t>& samples,
                                    int channels, int sampleRate);
    // Decodes a WAV file's bytes: PCM of 8, 16, 24 or 32 bits or float of 32 or 64 bits, mono
    // or stereo. Null, with a log line "audio: ...", when the bytes are not such a file.
    static AudioClipPtr fromWav(std::string name, std::span<const std::uint8_t> bytes, Log& log);
    // Reads and decodes a WAV file; the clip is named after the file without its folder and
    // extension. Null, with a log line, when it cannot be read or decoded.
    static AudioClipPtr loadWav(const std::string& path, Log& log);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Sample frames (one sample per channel each). Makes a deferred clip's samples.
    std::size_t frames() const {
        ensureMade();
        return samples_.size() / static_cast<std::size_t>(channels_);
    }
    // Seconds. Makes a deferred clip's samples.
    float length() const { return static_cast<float>(static_cast<double>(frames()) / sampleRate_); }
    // Interleaved samples. Makes a deferred clip's samples.
    const std::vector<float>& samples() const {
        ensureMade();
        return samples_;
    }
    // False while a deferred clip's samples are still to be made.
    bool made() const { return made_.load(std::memory_order_acquire); }
    // Sample of `channel` at `frame` (0 past the end). The mixer's inner loop: it does not make
    // a deferred clip's samples (frames() or length(), asked first, did).
    float sample(std::size_t frame, int channel) const {
        const std::size_t i =
            frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
        return i < samples_.size() ? samples_[i] : 0.0f;
    }

  private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
    void ensureMade() const {
        if (!made()) makeSamples();
    }
    void makeSamples() const;

    std::string name_;
    // Written once, under once_, by a deferred clip's first reader; read-only after.
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> make_;
    mutable std::once_flag once_;
    mutable std::atomic<bool> made_{true};
    int channels_ = 1;
    int sampleRate_ = 44100;
};

}  // namespace pl
