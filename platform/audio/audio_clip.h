#pragma once
// Sound clips: a name and mono or stereo samples at a sample rate, shared by the sources that
// play them. Clips are content, not scene objects: they are held by shared pointer. A generated
// clip may be deferred: its samples are made the first time they are needed (when it is first
// played) and may be let go while nobody hears it (release()), to be made again, the same,
// when next played; so sounds nobody plays take no memory. A voice that plays a clip holds its
// own reference to the samples (sharedSamples()), so a release never pulls them from under it.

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
    // A clip whose samples `make` returns when needed, from whichever thread asks first, and
    // again after a release(); `make` must give the same samples every time. Until then the
    // clip holds none.
    static AudioClipPtr deferred(std::string name, std::function<std::vector<float>()> make,
                                 int channels, int sampleRate);
    // A clip whose samples `make` returns the first time they are needed and which then keeps
    // them: for sounds made in pieces over frames, whose maker hands over what it finished (or
    // finishes it then).
    static AudioClipPtr madeOnce(std::string name, std::function<std::vector<float>()> make,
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
    // Sample frames (one sample per channel each). Makes a deferred clip's samples the first
    // time; known without them after that.
    std::size_t frames() const;
    // Seconds (as frames()).
    float length() const { return static_cast<float>(static_cast<double>(frames()) / sampleRate_); }
    // Interleaved samples, made when needed. The reference holds until release().
    const std::vector<float>& samples() const { return *sharedSamples(); }
    // The samples, made when needed, held for as long as the caller keeps the pointer.
    std::shared_ptr<const std::vector<float>> sharedSamples() const;
    // Sample of `channel` at `frame` (0 past the end). Makes the samples when needed.
    float sample(std::size_t frame, int channel) const {
        const std::vector<float>& all = samples();
        const std::size_t i =
            frame * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(channel);
        return i < all.size() ? all[i] : 0.0f;
    }
    // True for a deferred clip: its samples can be let go and made again.
    bool deferredSamples() const { return make_ && !keep_; }
    // False while a deferred clip's samples are not in memory.
    bool made() const;
    // A deferred clip lets its samples go (voices holding them keep theirs); made again when
    // next needed. Nothing for other clips.
    void release() const;

  private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    std::string name_;
    std::function<std::vector<float>()> make_;  // set once, before the clip is shared
    bool keep_ = false;                         // made once, never let go
    mutable std::mutex mutex_;                  // guards samples_
    mutable std::shared_ptr<const std::vector<float>> samples_;
    static constexpr std::size_t kUnknown = ~std::size_t{0};
    mutable std::atomic<std::size_t> frames_{kUnknown};
    int channels_ = 1;
    int sampleRate_ = 44100;
};

}  // namespace pl
