/*
 * Drives a VoiceMixer by hand, with no device or thread: a test starts voices, asks for a number
 * of output frames and compares the samples and the voice positions with values worked out on
 * paper. Most clips are ramps, so an output sample tells which clip frame it was read from. The
 * mixer keeps its state between calls, so a second mix goes on where the first one ended, and the
 * order of mix, update, seek and pause calls matters in each test.
 */
#include <gtest/gtest.h>

#include "platform/audio/voice_mixer.h"

using namespace pl;

namespace {

// A mono ramp 0, 0.001, 0.002, ... of `frames` samples at `rate`.
AudioClipPtr ramp(std::size_t frames, int rate) {
    // Sample n holds n / 1000, so an output of 0.010 at full volume means clip frame 10 was read.
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i)
        s[i] = 0.001f * static_cast<float>(i);
    return AudioClip::fromSamples("ramp", std::move(s), 1, rate);
}

VoiceStart voice(VoiceId id, AudioClipPtr clip, float pitch = 1, float volume = 1) {
    VoiceStart v;
    v.id = id;
    v.clip = std::move(clip);
    v.pitch = pitch;
    v.volume = volume;
    return v;
}

std::vector<float> mixed(VoiceMixer& m, int frames) {
    // Output is interleaved stereo, two floats per frame. The 99 filler makes a sample that the
    // mixer left unwritten stand out, also where silence is expected.
    std::vector<float> out(static_cast<std::size_t>(2 * frames), 99.0f);
    m.mix(out.data(), frames);
    return out;
}

struct RateCase {
    int clipRate;
    float pitch;
    // This is pitch * clipRate / output rate: 1.5 * 2000 / 1000 gives 3.
    double step;  // clip frames per output frame
};

TEST(VoiceMixer, WalksTheClipAtPitchTimesTheRateRatio) {
    const RateCase cases[] = {
        {1000, 1.0f, 1.0}, {1000, 2.0f, 2.0}, {1000, 0.5f, 0.5},
        {500, 1.0f, 0.5},  {2000, 1.5f, 3.0},
    };
    for (const RateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
        VoiceMixer m(1000);
        // The largest step reads up to frame 57 in 20 output frames, so a 400-frame ramp doesn't
        // end during the test.
        m.start(voice(1, ramp(400, c.clipRate), c.pitch));
        const auto out = mixed(m, 20);
        for (int i = 0; i < 20; ++i) {
            const float want = 0.001f * static_cast<float>(c.step * i);  // between samples: lerp
            EXPECT_NEAR(out[static_cast<std::size_t>(2 * i)], want, 1e-6f) << i;
            EXPECT_EQ(out[static_cast<std::size_t>(2 * i)],
                      out[static_cast<std::size_t>(2 * i + 1)]);
        }
        // Positions are in seconds of the clip, not of output: 20 frames at step 3 in a 2000 Hz
        // clip give 60 / 2000 = 0.03.
        EXPECT_NEAR(m.position(1), 20 * c.step / c.clipRate, 1e-9);
    }
}

TEST(VoiceMixer, PitchAndVolumeChangeWhileAVoicePlays) {
    VoiceMixer m(1000);
    m.start(voice(1, ramp(1000, 1000)));
    mixed(m, 10);
    // The voice stands at clip frame 10. The new pitch moves it from there, so the next two output
    // frames read clip frames 10 and 12 at half volume.
    m.update(1, 0.5f, 2.0f, false, false);
    const auto out = mixed(m, 2);
    EXPECT_NEAR(out[0], 0.5f * 0.010f, 1e-6f);
    EXPECT_NEAR(out[2], 0.5f * 0.012f, 1e-6f);
}

TEST(VoiceMixer, SumsVoicesAppliesMasterAndClips) {
    VoiceMixer m(8000);
    auto loud = AudioClip::fromSamples("loud", std::vector<float>(100, 0.7f), 1, 8000);
    auto stereo =
        AudioClip::fromSamples("lr", std::vector<float>{0.1f, -0.2f, 0.1f, -0.2f}, 2, 8000);
    m.start(voice(1, loud));
    m.start(voice(2, loud));
    m.start(voice(3, stereo));
    auto out = mixed(m, 1);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "0.7 + 0.7 + 0.1 clipped";
    EXPECT_FLOAT_EQ(out[1], 1.0f);
    // Master volume is applied to the sum before clipping: 0.25 * 1.5 = 0.375 on the left.
    // Clipping first would give 0.25.
    m.setMasterVolume(0.25f);
    out = mixed(m, 1);
    EXPECT_NEAR(out[0], 0.25f * 1.5f, 1e-6f);
    EXPECT_NEAR(out[1], 0.25f * 1.2f, 1e-6f);
}

TEST(VoiceMixer, PausedMixesSilenceAndHoldsEveryVoice) {
    VoiceMixer m(1000);
    m.start(voice(1, ramp(100, 1000)));
    mixed(m, 10);
    m.setPaused(true);
    const auto silent = mixed(m, 50);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0.0f; }));
    EXPECT_NEAR(m.position(1), 0.010, 1e-9);
    m.setPaused(false);
    EXPECT_NEAR(mixed(m, 1)[0], 0.010f, 1e-6f) << "on from where it stood";
}

TEST(VoiceMixer, MutedVoicesMoveOnInSilence) {
    VoiceMixer m(1000);
    VoiceStart v = voice(1, ramp(100, 1000));
    v.muted = true;
    m.start(v);
    const auto out = mixed(m, 10);
    // Index 18 is the left side of frame 9, which would be 0.009 if the voice were heard.
    EXPECT_EQ(out[18], 0.0f);
    EXPECT_NEAR(m.position(1), 0.010, 1e-9);
}

TEST(VoiceMixer, VoicesEndAtTheirClipsEndUnlessTheyLoop) {
    VoiceMixer m(1000);
    m.start(voice(1, ramp(10, 1000)));
    VoiceStart looped = voice(2, ramp(10, 1000));
    looped.loop = true;
    m.start(looped);
    const auto out = mixed(m, 15);
    EXPECT_EQ(m.voiceCount(), 1u);
    // A negative position is the answer for a voice that has ended.
    EXPECT_LT(m.position(1), 0);
    // Output frame 12 is frame 2 of the second round of the 10-frame loop.
    EXPECT_NEAR(out[2 * 12], 0.002f, 1e-6f) << "the loop came round; the ended voice adds nothing";
    m.stop(2);
    EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(VoiceMixer, StartsAtAnOffsetAndSeeks) {
    VoiceMixer m(1000);
    VoiceStart v = voice(1, ramp(100, 1000));
    // Offsets and seeks are in seconds of the clip, so 0.05 at 1000 Hz is frame 50.
    v.offset = 0.05;
    m.start(v);
    EXPECT_NEAR(mixed(m, 1)[0], 0.050f, 1e-6f);
    m.seek(1, 0.02);
    EXPECT_NEAR(mixed(m, 1)[0], 0.020f, 1e-6f);
}

// A deferred clip let go while a voice plays it: the voice plays on from the samples it holds.
TEST(VoiceMixer, AVoiceKeepsItsSamplesWhenItsClipLetsThemGo) {
    // The clip gets a function that makes its samples on demand, so it could make them again after
    // a release; made() tells whether it holds them now.
    AudioClipPtr clip = AudioClip::deferred(
        "ramp", [] { return ramp(400, 1000)->samples(); }, 1, 1000);
    VoiceMixer m(1000);
    m.start(voice(1, clip));
    // The release must come after the start, since the voice takes hold of the samples there.
    clip->release();
    EXPECT_FALSE(clip->made());
    const auto out = mixed(m, 10);
    EXPECT_NEAR(out[18], 0.009f, 1e-6f);
    EXPECT_FALSE(clip->made()) << "the mixer read its own copy, it did not make them again";
}

}  // namespace
