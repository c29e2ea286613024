/*
 * Checks how audio clips get their samples. The WAV tests build files byte by byte in memory with
 * wav(), damage some of them, and compare either the decoded floats or the logged reason for
 * refusal. The remaining tests make clips from plain numbers or from a function that is run on
 * first need, and count its calls to see when samples are made, kept, released and made again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/threads.h"

using namespace pl;

namespace {

// A WAV file's bytes with the given format fields and raw sample bytes.
std::vector<std::uint8_t> wav(std::uint16_t tag, int channels, int rate, int bits,
                              const std::vector<std::uint8_t>& data, int blockAlign = -1) {
    std::vector<std::uint8_t> out;
    // Copies a value's bytes as they lie in memory. WAV numbers are little-endian, so the helper
    // presumes a host with that byte order.
    auto put = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    auto u32 = [&](std::uint32_t v) { put(&v, 4); };
    auto u16 = [&](std::uint16_t v) { put(&v, 2); };
    // A negative blockAlign asks for the matching value: 2 channels of 16 bits give 4 bytes per
    // frame. Tests pass their own number to get a header that contradicts itself.
    if (blockAlign < 0) blockAlign = channels * bits / 8;
    put("RIFF", 4);
    u32(static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()));
    put("WAVE", 4);
    put("LIST", 4);  // a chunk to skip, of odd size (padded)
    u32(3);
    // The chunk declares three bytes but takes up four, as RIFF pads chunks to an even size. A
    // reader that stepped by three would start one byte early and miss the format chunk.
    put("abc\0", 4);
    put("fmt ", 4);
    // The format fields below add up to this size: 2 + 2 + 4 + 4 + 2 + 2 = 16.
    u32(16);
    // Tag 1 stands for integer PCM and 3 for floating point.
    u16(tag);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * blockAlign));
    u16(static_cast<std::uint16_t>(blockAlign));
    u16(static_cast<std::uint16_t>(bits));
    put("data", 4);
    u32(static_cast<std::uint32_t>(data.size()));
    put(data.data(), data.size());
    return out;
}

// Gives the samples' raw memory, so the tests can write sample values as numbers instead of bytes.
template <class T>
std::vector<std::uint8_t> bytesOf(const std::vector<T>& v) {
    std::vector<std::uint8_t> b(v.size() * sizeof(T));
    std::memcpy(b.data(), v.data(), b.size());
    return b;
}

// One file and what must come out of it. The wanted samples are interleaved, so a stereo case
// lists left and right in turn and its count covers both channels.
struct Decoded {
    const char* name;
    std::vector<std::uint8_t> file;
    int channels;
    int rate;
    std::vector<float> want;
};

// Integer samples are divided by half their range. Eight-bit ones are unsigned around 128, so 255
// becomes 127 / 128 = 0.9921875 and 64 becomes -0.5. The 24-bit bytes 00 00 40 read as 0x400000,
// and over 0x800000 that is 0.5; 00 00 C0 needs its sign extended to give -0.5.
TEST(AudioClipWav, DecodesEverySupportedSampleFormat) {
    const std::vector<Decoded> cases = {
        {"pcm8", wav(1, 1, 8000, 8, {0, 128, 255, 64}), 1, 8000, {-1, 0, 0.9921875f, -0.5f}},
        {"pcm16 stereo",
         wav(1, 2, 22050, 16, bytesOf<std::int16_t>({-32768, 16384, 0, 32767})),
         2,
         22050,
         {-1, 0.5f, 0, 0.9999695f}},
        {"pcm24",
         wav(1, 1, 44100, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}),
         1,
         44100,
         {0.5f, -0.5f}},
        {"pcm32",
         wav(1, 1, 48000, 32, bytesOf<std::int32_t>({1 << 30, -(1 << 30)})),
         1,
         48000,
         {0.5f, -0.5f}},
        {"float32",
         wav(3, 1, 16000, 32, bytesOf<float>({0.25f, -0.75f, 1.0f})),
         1,
         16000,
         {0.25f, -0.75f, 1.0f}},
        {"float64 stereo",
         wav(3, 2, 11025, 64, bytesOf<double>({0.125, -0.125})),
         2,
         11025,
         {0.125f, -0.125f}},
    };
    Log log;
    log.setStderr(false);
    for (const Decoded& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClipPtr clip = AudioClip::fromWav(c.name, c.file, log);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        // Stops the test on a size mismatch, since the loop below indexes both lists by the wanted
        // count.
        ASSERT_EQ(clip->samples().size(), c.want.size());
        for (std::size_t i = 0; i < c.want.size(); ++i)
            EXPECT_NEAR(clip->samples()[i], c.want[i], 1e-6f) << i;
    }
}

TEST(AudioClipWav, RefusesWhatItCannotPlayWithALogLine) {
    struct Bad {
        const char* name;
        std::vector<std::uint8_t> file;
        // The end of the expected log line, after the clip's name.
        const char* why;
    };
    auto noData = wav(1, 1, 8000, 16, {});
    // With no sample data, the last eight bytes of the file are exactly the data chunk's name and
    // size.
    noData.resize(noData.size() - 8);  // drop the data chunk header
    auto shortFmt = wav(1, 1, 8000, 16, {0, 0});
    // Byte 28 is the low byte of the format chunk's size: 12 bytes of RIFF header, 12 of the LIST
    // chunk and 4 of the name "fmt " come before it. The size becomes 200 in a file of 58 bytes.
    shortFmt[28] = 200;  // the format chunk claims more than the file holds
    // The text case is twelve bytes long, as long as a RIFF/WAVE header, so it must fail by
    // content and not by length. The 4-bit case passes a block size of 1 because the computed one
    // would round down to 0. The misaligned case says 3 where two 16-bit channels need 4.
    const std::vector<Bad> cases = {
        {"empty", {}, "no RIFF/WAVE header"},
        {"text",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
         "no RIFF/WAVE header"},
        {"adpcm", wav(2, 1, 8000, 4, {1, 2, 3, 4}, 1), "format 2 with 4 bits is not supported"},
        {"six channels", wav(1, 6, 8000, 16, std::vector<std::uint8_t>(24)),
         "6 channels (mono and stereo only)"},
        {"slow", wav(1, 1, 10, 16, {0, 0}), "sample rate 10 Hz"},
        {"misaligned", wav(1, 2, 8000, 16, {0, 0, 0, 0}, 3), "inconsistent block size"},
        {"no data", noData, "no data chunk"},
        {"short fmt", shortFmt, "broken format chunk"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log for each case keeps an earlier refusal from satisfying a later check.
        Log log;
        log.setStderr(false);
        LogCapture capture(log);
        EXPECT_FALSE(AudioClip::fromWav(c.name, c.file, log));
        EXPECT_TRUE(capture.has(std::string("audio: ") + c.name +
                                " is not a WAV file we can play: " + c.why))
            << (capture.lines().empty() ? "" : capture.lines()[0]);
    }
}

TEST(AudioClipWav, KeepsTheWholeFramesOfADataChunkCutShort) {
    auto file = wav(1, 2, 8000, 16, bytesOf<std::int16_t>({100, 200, 300, 400}));
    // Two stereo frames take 8 bytes. Five are left, which is one whole frame and one stray byte,
    // while the chunk header still claims 8.
    file.resize(file.size() - 3);  // half a frame and a byte gone
    Log log;
    log.setStderr(false);
    AudioClipPtr clip = AudioClip::fromWav("cut", file, log);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 1u);
}

TEST(AudioClipWav, LoadsAFileAndNamesTheClipAfterIt) {
    const auto dir = std::filesystem::temp_directory_path() / "pellora_audio_clip_test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "coin.sound.wav";
    const auto file =
        wav(1, 1, 8000, 16, bytesOf<std::int16_t>(std::vector<std::int16_t>(8000, 0)));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    Log log;
    log.setStderr(false);
    LogCapture capture(log);
    AudioClipPtr clip = AudioClip::loadWav(path.string(), log);
    ASSERT_TRUE(clip);
    // Only the last extension is removed from the file name; the dot inside it stays.
    EXPECT_EQ(clip->name(), "coin.sound");
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    EXPECT_FALSE(AudioClip::loadWav((dir / "missing.wav").string(), log));
    EXPECT_TRUE(capture.contains("audio: cannot open "));
    std::filesystem::remove_all(dir);
}

TEST(AudioClip, FromSamplesDropsAPartFrameAndScalesShorts) {
    AudioClipPtr c = AudioClip::fromSamples("s", std::vector<float>{0.1f, 0.2f, 0.3f}, 2, 100);
    // Three samples in stereo make one frame and a leftover, and one frame at 100 Hz lasts 0.01 s.
    EXPECT_EQ(c->frames(), 1u);
    EXPECT_FLOAT_EQ(c->length(), 0.01f);
    EXPECT_EQ(c->sample(5, 1), 0.0f) << "past the end reads silence";
    // Shorts are divided by 32768, so the lowest one becomes exactly -1.
    AudioClipPtr s = AudioClip::fromSamples("t", std::vector<std::int16_t>{-32768, 16384}, 1, 8000);
    EXPECT_FLOAT_EQ(s->samples()[0], -1.0f);
    EXPECT_FLOAT_EQ(s->samples()[1], 0.5f);
}

// A deferred clip's samples are made by its first reader, once, even when two threads ask at
// the same time; until then the clip holds none.
TEST(AudioClip, DeferredSamplesAreMadeOnceByTheFirstReader) {
    // Atomic because either of the two threads below may be the one that runs the maker.
    std::atomic<int> calls{0};
    AudioClipPtr c = AudioClip::deferred(
        "d",
        [&calls] {
            ++calls;
            return std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
        },
        2, 100);
    // Checked before anything else, and the call count is checked again next, so creating the clip
    // must not run the maker. Name, channels and rate are given up front.
    EXPECT_FALSE(c->made());
    EXPECT_EQ(calls, 0) << "nothing is made before it is needed";
    EXPECT_EQ(c->name(), "d");
    EXPECT_EQ(c->channels(), 2);
    EXPECT_EQ(c->sampleRate(), 100);
    if (kThreadsAvailable) {
        // Both threads ask for something that depends on the sample count, and either may get
        // there first. The join comes before the checks on made() and the count, so those see the
        // finished state.
        std::thread other([&c] { EXPECT_EQ(c->frames(), 2u); });
        EXPECT_FLOAT_EQ(c->length(), 0.02f);
        other.join();
    } else {
        EXPECT_FLOAT_EQ(c->length(), 0.02f);
    }
    EXPECT_TRUE(c->made());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(c->samples().size(), 4u) << "the part-frame is dropped as fromSamples does";
    // Frame 1, channel 1 is interleaved sample 1 * 2 + 1 = 3, the fourth value.
    EXPECT_FLOAT_EQ(c->sample(1, 1), 0.4f);
    EXPECT_EQ(calls, 1);

    // Let go, they are made again, the same, when next needed; a holder keeps its copy.
    const auto held = c->sharedSamples();
    c->release();
    EXPECT_FALSE(c->made());
    EXPECT_EQ(c->frames(), 2u) << "the length is known without the samples";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(held->size(), 4u);
    // Reading the samples is what makes them again, hence the second call below. The held copy
    // serves as the reference for equal content.
    EXPECT_EQ(c->samples(), *held);
    EXPECT_EQ(calls, 2);

    AudioClipPtr plain = AudioClip::fromSamples("p", std::vector<float>{0.5f}, 1, 100);
    plain->release();
    EXPECT_TRUE(plain->made()) << "only a deferred clip can make its samples again";
}

// A clip made once is made by its first reader and then kept: the audio's forgetting of unheard
// sounds never makes it again.
TEST(AudioClip, AClipMadeOnceKeepsItsSamples) {
    // A plain int is enough here, as the test starts no second thread.
    int calls = 0;
    AudioClipPtr c = AudioClip::madeOnce(
        "m",
        [&calls] {
            ++calls;
            return std::vector<float>{0.25f, -0.25f, 0.5f};
        },
        1, 100);
    EXPECT_FALSE(c->made());
    EXPECT_FALSE(c->deferredSamples()) << "nothing for the audio to let go";
    EXPECT_EQ(c->frames(), 3u);
    EXPECT_EQ(calls, 1);
    // Releasing has no effect on this kind of clip: it stays made, and the read below does not
    // raise the count.
    c->release();
    EXPECT_TRUE(c->made());
    EXPECT_FLOAT_EQ(c->sample(2, 0), 0.5f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
