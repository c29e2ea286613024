// WAV decoding for AudioClip: a RIFF reader that trusts no size field in the file.

#include <cstring>
#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace pl {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
// fromWav() replaces this tag with the one inside the sub-format, so supported() never has to
// accept it.
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// 268435456 bytes, checked before loadWav() allocates its buffer.
constexpr std::streamoff kMaxFileBytes = 256 << 20;

// Built byte by byte, so neither the host's byte order nor alignment matters: 44 AC 00 00 in hex
// gives 44100. The casts keep the top byte from being shifted into the sign bit of an int.
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Values as the file states them; fromWav() checks them only after its walk over the chunks.
struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    int blockAlign = 0;
};

// One sample at `p` as a float in [-1, 1].
float decodeSample(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            float v;
            // Copied because p may be unaligned for a float.
            std::memcpy(&v, p, 4);
            return v;
        }
        double v;
        std::memcpy(&v, p, 8);
        return static_cast<float>(v);
    }
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about
            // 0.992.
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<std::int16_t>(le16(p))) / 32768.0f;
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16);
            // Extends the sign of the 24-bit value: 0xFFFFFF is 16777215, and less 16777216 it
            // becomes -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            // Only 32-bit PCM gets here, because supported() has refused other widths. The
            // division is done in double, so rounding happens once, on the way to float.
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(le32(p))) /
                                      2147483648.0);
    }
}

// decodeSample() relies on this check: it takes any float width but 32 as 64, and any unlisted PCM
// width as 32.
bool supported(const Format& f) {
    if (f.tag == kFormatPcm) return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    if (f.tag == kFormatFloat) return f.bits == 32 || f.bits == 64;
    return false;
}

}  // namespace

// Walks all chunks first, noting format and data in whichever order they come, then checks the
// format and converts. If a chunk type repeats, the later one wins.
AudioClipPtr AudioClip::fromWav(std::string name, std::span<const std::uint8_t> bytes, Log& log) {
    auto fail = [&](const std::string& why) {
        log.write("audio: " + name + " is not a WAV file we can play: " + why);
        return AudioClipPtr();
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("no RIFF/WAVE header");

    Format fmt;
    bool haveFormat = false;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    // A tail shorter than a chunk header is ignored.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* head = bytes.data() + at;
        const std::size_t size = le32(head + 4);
        const std::size_t body = at + 8;
        // Cannot wrap below zero, as the loop condition keeps body within the file.
        const std::size_t avail = bytes.size() - body;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            // The reads below reach byte 15 of the chunk. Unlike sample data, a format cut short
            // is of no use.
            if (size < 16 || size > avail) return fail("broken format chunk");
            const std::uint8_t* p = bytes.data() + body;
            fmt.tag = le16(p);
            fmt.channels = le16(p + 2);
            // Capped so the cast to int cannot turn negative; a capped rate then fails the range
            // check below.
            fmt.rate = static_cast<int>(std::min<std::uint32_t>(le32(p + 4), 1u << 30));
            fmt.blockAlign = le16(p + 12);
            fmt.bits = le16(p + 14);
            if (fmt.tag == kFormatExtensible) {
                if (size < 40) return fail("broken extensible format chunk");
                fmt.tag = le16(p + 24);  // the first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // A data chunk cut short (or with a streaming size) keeps what is there.
            data = bytes.subspan(body, std::min(size, avail));
            haveData = true;
        }
        // Ends the walk before a false size can carry the position past the end or overflow it.
        if (size > avail) break;
        // A 5-byte chunk whose body starts at 20 puts the next header at 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) return fail("no format chunk");
    if (!haveData) return fail("no data chunk");
    if (!supported(fmt))
        return fail("format " + std::to_string(fmt.tag) + " with " + std::to_string(fmt.bits) +
                    " bits is not supported");
    if (fmt.channels != 1 && fmt.channels != 2)
        return fail(std::to_string(fmt.channels) + " channels (mono and stereo only)");
    if (fmt.rate < 1000 || fmt.rate > 384000)
        return fail("sample rate " + std::to_string(fmt.rate) + " Hz");
    const int bytesPerSample = fmt.bits / 8;
    const std::size_t frameBytes = static_cast<std::size_t>(bytesPerSample) * fmt.channels;
    // frameBytes is at least 1 here thanks to the checks above, so the division below is sound.
    // For 16-bit stereo it is 4.
    if (fmt.blockAlign != static_cast<int>(frameBytes)) return fail("inconsistent block size");

    // Rounds down, dropping a partial last frame: 10 bytes of 16-bit stereo give 2 frames, so 4
    // samples.
    const std::size_t frames = data.size() / frameBytes;
    std::vector<float> samples(frames * static_cast<std::size_t>(fmt.channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = decodeSample(data.data() + i * static_cast<std::size_t>(bytesPerSample), fmt);
    return fromSamples(std::move(name), std::move(samples), fmt.channels, fmt.rate);
}

AudioClipPtr AudioClip::loadWav(const std::string& path, Log& log) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.write("audio: cannot open " + path);
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg() gives -1 on failure, which must not reach the cast to size_t below.
    if (size < 0 || size > kMaxFileBytes) {
        log.write("audio: " + path + " is too large for a sound clip");
        return nullptr;
    }
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short also fails here, so fromWav() gets the full size measured above.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        log.write("audio: cannot read " + path);
        return nullptr;
    }
    std::string name = path;
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name = name.substr(slash + 1);
    // Only the last extension goes: "hit.loud.wav" becomes "hit.loud". A name that merely starts
    // with a dot, such as ".wav", stays whole rather than becoming empty.
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    return fromWav(std::move(name), bytes, log);
}

}  // namespace pl
