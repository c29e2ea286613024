// The headless recorder over a long run: a window of the latest events, exact counts per clip.

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/recording_backend.h"

namespace pl {
namespace {

VoiceStart voice(VoiceId id, const AudioClipPtr& clip) {
    VoiceStart v;
    v.id = id;
    v.clip = clip;
    return v;
}

TEST(RecordingBackend, KeepsAWindowOfEventsAndCountsEveryPlay) {
    const AudioClipPtr step = AudioClip::fromSamples("step", std::vector<float>(100), 1, 22050);
    const AudioClipPtr chirp = AudioClip::fromSamples("chirp", std::vector<float>(100), 1, 22050);
    RecordingBackend rec(16);
    // A clip event firing every frame for a long time: a play and an end per frame.
    VoiceId id = 1;
    for (int i = 0; i < 100000; ++i, ++id) {
        rec.start(voice(id, step));
        rec.stop(id, true, {});
    }
    rec.start(voice(id, chirp));
    EXPECT_LE(rec.events().size(), 32u) << "the window, not the run";
    EXPECT_GE(rec.events().size(), 16u);
    EXPECT_EQ(rec.playCount("step"), 100000) << "counts are kept past the window";
    EXPECT_EQ(rec.playCount("chirp"), 1);
    EXPECT_EQ(rec.dropped() + rec.events().size(), 200001u);
    // The window holds the latest events in order.
    EXPECT_EQ(rec.events().back().clip, "chirp");
    EXPECT_EQ(rec.events().back().kind, AudioEventKind::Play);
    EXPECT_EQ(rec.events()[rec.events().size() - 2].kind, AudioEventKind::End);
    EXPECT_EQ(rec.pitchOf(id), 1.0f) << "the live voice is still known";

    rec.clear();
    EXPECT_TRUE(rec.events().empty());
    EXPECT_EQ(rec.playCount("step"), 0);
    EXPECT_TRUE(rec.playCounts().empty());
    rec.start(voice(++id, step));
    EXPECT_EQ(rec.playCount("step"), 1);
}

}  // namespace
}  // namespace pl
