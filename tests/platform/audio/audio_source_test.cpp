/*
 * Drives audio sources through a real engine whose backend records events instead of making sound.
 * The fixture builds sources, and its frames() moves the engine on by 0.1 s per frame unless told
 * otherwise, which is what advances the voices. A source has one voice of its own, started by
 * play(), and any number of overlapping one-shots. Tests then compare the source's time, the
 * service's voice count and the recorded events, where Stop marks a voice that was cut off and End
 * one that ran out.
 */
#include "platform/core/log.h"
#include "tests/platform/audio/audio_fixture.h"

using namespace pl;
using pl::test::AudioFixture;
using pl::test::tone;

namespace {

using Sources = AudioFixture;

TEST_F(Sources, PlayRecordsWhatWhereWhenAndHow) {
    AudioSource& s = source("speaker", tone("beep", 1.0f));
    frames(3);
    // From here game time runs at half speed while unscaled time does not: 3 * 0.1 + 2 * 0.05 =
    // 0.4 against 5 * 0.1 = 0.5.
    engine.time().setTimeScale(0.5f);
    frames(2);
    s.setVolume(0.8f);
    s.setPitch(1.25f);
    s.play();
    const auto plays = rec->plays();
    ASSERT_EQ(plays.size(), 1u);
    const AudioEvent& e = plays[0];
    EXPECT_EQ(e.clip, "beep");
    EXPECT_EQ(e.source, "speaker");
    EXPECT_NEAR(e.gameTime, 0.4, 1e-6);
    EXPECT_NEAR(e.unscaledTime, 0.5, 1e-6);
    EXPECT_FLOAT_EQ(e.pitch, 1.25f);
    EXPECT_FLOAT_EQ(e.volume, 0.8f);
    EXPECT_FALSE(e.oneShot);
    EXPECT_FALSE(e.held);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(Sources, PlayAgainRestartsTheSourcesOwnVoice) {
    AudioSource& s = source("speaker", tone("beep", 1.0f));
    s.play();
    frames(4);
    EXPECT_NEAR(s.time(), 0.4f, 1e-5f);
    s.play();
    // Restarting replaces the voice: the old one is recorded as stopped and a second play begins,
    // leaving one voice at time zero.
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(audio->voiceCount(), 1u);
    EXPECT_EQ(count(AudioEventKind::Stop), 1);
    EXPECT_EQ(rec->playCount("beep"), 2);
}

// The coins last 0.25 s and start one frame apart, so they end one frame apart as well, each in
// its third frame at 0.3 s.
TEST_F(Sources, OneShotsOverlapAndEndOnTheirOwn) {
    AudioSource& s = source("speaker", tone("music", 10.0f));
    s.play();
    frames(1);
    s.playOneShot(tone("coin", 0.25f));
    frames(1);
    s.playOneShot(tone("coin", 0.25f), 0.5f);
    EXPECT_EQ(audio->voiceCount(), 3u);
    const auto plays = rec->plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_TRUE(plays[1].oneShot);
    // The second argument scales this one-shot against the source's own volume: 1 * 0.5.
    EXPECT_FLOAT_EQ(plays[2].volume, 0.5f);
    EXPECT_NEAR(s.time(), 0.2f, 1e-5f) << "one-shots leave the own voice alone";
    frames(2);  // the first coin is 0.3 s in: done
    EXPECT_EQ(audio->voiceCount(), 2u);
    frames(1);
    EXPECT_EQ(audio->voiceCount(), 1u);
    // Both coins count as End, since nobody stopped them; the music is still playing.
    EXPECT_EQ(count(AudioEventKind::End), 2);
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(Sources, StopEndsOneShotsToo) {
    // The source gets no clip, because one-shots bring their own.
    AudioSource& s = source("speaker");
    s.playOneShot(tone("a", 1.0f));
    s.playOneShot(tone("b", 1.0f));
    s.stop();
    EXPECT_EQ(audio->voiceCount(), 0u);
    EXPECT_EQ(count(AudioEventKind::Stop), 2);
}

TEST_F(Sources, PitchIsRecordedAndSetsThePace) {
    struct Case {
        float pitch;
        int framesToEnd;  // 0.1 s frames until a 1 s clip has played
    };
    // Frames needed are the clip's length over 0.1 s times the pitch, rounded up. At the cap of 3,
    // each frame plays 0.3 s, so three frames reach 0.9 and the fourth passes the end.
    const Case cases[] = {{1.0f, 10}, {2.0f, 5}, {0.5f, 20}, {7.0f, 4}};  // 7 is capped at 3
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource& s = source("p" + std::to_string(c.pitch), tone("clip", 1.0f));
        s.setPitch(c.pitch);
        s.play();
        EXPECT_FLOAT_EQ(rec->plays().back().pitch, std::min(c.pitch, 3.0f));
        // Stopping one frame short pins the end to an exact frame: still playing here, finished
        // after one more.
        frames(c.framesToEnd - 1);
        EXPECT_TRUE(s.isPlaying());
        frames(1);
        EXPECT_FALSE(s.isPlaying());
    }
}

TEST_F(Sources, LivePitchChangeReachesThePlayingVoices) {
    AudioSource& s = source("speaker", tone("clip", 1.0f));
    s.play();
    s.playOneShot(tone("once", 1.0f));
    // Set after both voices have started, so it must reach the source's own voice and the one-shot
    // alike.
    s.setPitch(0.6f);
    const auto plays = rec->plays();
    EXPECT_FLOAT_EQ(rec->pitchOf(plays[0].voice), 0.6f);
    EXPECT_FLOAT_EQ(rec->pitchOf(plays[1].voice), 0.6f);
    frames(5);
    // Five frames at pitch 0.6 play 5 * 0.1 * 0.6 = 0.3 s of the clip.
    EXPECT_NEAR(s.time(), 0.3f, 1e-5f);
}

TEST_F(Sources, VoicesRunInRealTimeWhileGameTimeStandsStill) {
    AudioSource& s = source("speaker", tone("clip", 1.0f));
    // With time scale zero game time stops, yet the voice must still advance by the real 0.1 s per
    // frame.
    engine.time().setTimeScale(0);
    s.play();
    frames(5);
    EXPECT_NEAR(s.time(), 0.5f, 1e-5f);
}

TEST_F(Sources, AppWidePauseHoldsEveryVoiceWhereItIs) {
    AudioSource& a = source("a", tone("long", 5.0f));
    AudioSource& b = source("b", tone("other", 5.0f));
    a.play();
    frames(3);
    audio->setPaused(true);
    frames(10);
    EXPECT_NEAR(a.time(), 0.3f, 1e-5f);
    EXPECT_TRUE(a.isPlaying()) << "held, not stopped";
    b.play();  // asked for while paused: held at its start
    // At 0.15 s this coin would be over after two frames if the pause did not hold it.
    b.playOneShot(tone("coin", 0.15f));
    const auto plays = rec->plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_FALSE(plays[0].held);
    EXPECT_TRUE(plays[1].held);
    // One-shots asked for during the pause are marked held, just like the source's own voice.
    EXPECT_TRUE(plays[2].held);
    frames(10);
    EXPECT_EQ(b.time(), 0.0f);
    EXPECT_EQ(audio->voiceCount(), 3u) << "the short one-shot waits too";
    audio->setPaused(false);
    // Two frames after resuming, the first source has gone from 0.3 to 0.5 and the second from 0
    // to 0.2, and the coin has run past its 0.15 s, which leaves two voices.
    frames(2);
    EXPECT_NEAR(a.time(), 0.5f, 1e-5f) << "resumed where it was";
    EXPECT_NEAR(b.time(), 0.2f, 1e-5f);
    EXPECT_EQ(audio->voiceCount(), 2u);
    // Pausing is recorded once for the whole service and not per voice, although several voices
    // were held.
    EXPECT_EQ(count(AudioEventKind::Pause), 1);
    EXPECT_EQ(count(AudioEventKind::Resume), 1);
    audio->setPaused(false);
    EXPECT_EQ(count(AudioEventKind::Resume), 1) << "no change, no event";
}

TEST_F(Sources, PauseOutlastsASceneLoad) {
    engine.registerScene("one", [](Engine& e) { e.createObject("x"); });
    engine.registerScene("two", [](Engine& e) { e.createObject("y"); });
    engine.loadSceneNow(0);
    audio->setPaused(true);
    engine.loadScene("two");
    frames(1);
    // The service's own flag and the backend's are both checked, as they could drift apart if the
    // scene change reset just one of them.
    EXPECT_TRUE(audio->paused());
    EXPECT_TRUE(rec->paused());
}

TEST_F(Sources, PlayOnAwakePlaysWheneverTheSourceIsShown) {
    GameObject& panel = engine.createObject("panel");
    // The parent is hidden before the source is built, so the source starts out inactive through
    // its parent although its own object is active.
    panel.setActive(false);
    AudioSource& music = source("musicobject", tone("theme", 30.0f), true, &panel);
    EXPECT_EQ(rec->playCount("theme"), 0) << "hidden: nothing plays";
    panel.setActive(true);
    EXPECT_EQ(rec->playCount("theme"), 1);
    frames(20);
    EXPECT_NEAR(music.time(), 2.0f, 1e-4f);
    // This time the source's own object is hidden, not the panel above it; both ways must stop and
    // restart the sound.
    music.gameObject().setActive(false);  // hiding stops it
    EXPECT_FALSE(music.isPlaying());
    music.gameObject().setActive(true);  // showing restarts it from the beginning
    EXPECT_EQ(rec->playCount("theme"), 2);
    EXPECT_EQ(music.time(), 0.0f);
    frames(1);
    EXPECT_NEAR(music.time(), 0.1f, 1e-5f);
}

TEST_F(Sources, PlayOnAwakeOffStaysSilentAndCreatedActivePlaysAtOnce) {
    // The fixture sets clip and flag inside a build scope, so waking up sees both. No frame runs
    // before the checks, so the loud source must have started during creation.
    source("quiet", tone("q", 1.0f), false);
    source("loud", tone("l", 1.0f), true);
    EXPECT_EQ(rec->playCount("q"), 0);
    EXPECT_EQ(rec->playCount("l"), 1);
}

TEST_F(Sources, LoopWrapsAndPlaysOn) {
    AudioSource& s = source("speaker", tone("loop", 0.5f));
    s.setLoop(true);
    s.play();
    EXPECT_TRUE(rec->plays()[0].loop);
    // Twelve frames play 1.2 s of a 0.5 s clip: two full passes and 0.2 s of the third.
    frames(12);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2f, 1e-4f);
    // Takes effect on the voice already playing: from 0.2 s, four more frames pass the clip's end,
    // and now it finishes instead of wrapping.
    s.setLoop(false);
    frames(4);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sources, MutedVoicesGoOnSilently) {
    AudioSource& s = source("speaker", tone("clip", 1.0f));
    s.setMute(true);
    s.play();
    // Muting is passed on as a flag of the voice. The voice is started all the same and its time
    // goes on.
    EXPECT_TRUE(rec->plays()[0].muted);
    frames(3);
    EXPECT_NEAR(s.time(), 0.3f, 1e-5f);
}

TEST_F(Sources, SetTimeMovesTheOwnVoice) {
    AudioSource& s = source("speaker", tone("clip", 2.0f));
    s.play();
    s.setTime(1.5f);
    EXPECT_FLOAT_EQ(s.time(), 1.5f);
    // From 1.5 s, five frames bring the voice to the clip's full 2 s, where it ends.
    frames(5);
    EXPECT_FALSE(s.isPlaying());
    s.setTime(1.0f);  // nothing plays: nothing to move
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(Sources, DestroyedObjectStopsItsVoices) {
    AudioSource& s = source("speaker", tone("clip", 5.0f));
    s.play();
    s.playOneShot(tone("once", 5.0f));
    engine.destroy(s.gameObject());
    frames(1);
    EXPECT_EQ(audio->voiceCount(), 0u);
    // Destroying the object cuts off its own voice and its one-shot, so both are recorded as Stop
    // and neither as End.
    EXPECT_EQ(count(AudioEventKind::Stop), 2);
}

TEST_F(Sources, TemplateCopiesTakeTheSettingsButNotWhatPlays) {
    AudioSource& s = source("template", tone("clip", 5.0f));
    s.setVolume(0.3f);
    s.setPitch(1.5f);
    s.play();
    // Copied while the original is playing: volume and pitch carry over, but the copy has no voice
    // and its time is zero.
    GameObject& copy = engine.instantiate(s.gameObject());
    auto* c = copy.getComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->volume(), 0.3f);
    EXPECT_FLOAT_EQ(c->pitch(), 1.5f);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(c->time(), 0.0f);
    c->stop();
    EXPECT_TRUE(s.isPlaying()) << "stopping the copy leaves the original";
}

// Each refused request leaves a log line that names the source and starts no voice, which the
// voice count of zero confirms for all three.
TEST_F(Sources, BadRequestsAreLoggedAndIgnored) {
    LogCapture log(engine.log());
    AudioSource& s = source("speaker");
    s.play();
    EXPECT_TRUE(log.has("audio: speaker has no clip to play"));
    s.playOneShot(nullptr);
    EXPECT_TRUE(log.has("audio: speaker was asked to play an empty clip once"));
    s.setClip(tone("clip", 1.0f));
    // The clip is set just before this, so being disabled is the one reason left for the refusal.
    s.setEnabled(false);
    s.play();
    EXPECT_TRUE(log.has("audio: speaker cannot play: its source is disabled"));
    EXPECT_EQ(audio->voiceCount(), 0u);
    // A volume that is not a number leaves the old value in place. The requests after it end at
    // the nearest allowed value: a volume of 4 at 1 and a pitch of -2 at 0.
    s.setVolume(NAN);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    s.setVolume(4);
    EXPECT_FLOAT_EQ(s.volume(), 1.0f);
    s.setPitch(-2);
    EXPECT_FLOAT_EQ(s.pitch(), 0.0f);
}

TEST_F(Sources, WithoutTheServiceSourcesStaySilentAndSayWhyOnce) {
    // A second engine without an Audio service; the fixture's own engine has one and plays no part
    // here.
    Engine bare;
    LogCapture log(bare.log());
    bare.log().setStderr(false);
    GameObject& o = bare.createObject("lonely");
    auto& s = o.addComponent<AudioSource>();
    s.setClip(tone("clip", 1.0f));
    s.play();
    s.play();
    EXPECT_FALSE(s.isPlaying());
    int lines = 0;
    for (const auto& l : log.lines())
        lines += l.rfind("audio: no Audio service", 0) == 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(Sources, PlayByNameFromABinding) {
    AudioSource& s = source("button", tone("click", 1.0f));
    // A binding names the component and the operation in one string, and the call returns true
    // when it was carried out.
    EXPECT_TRUE(engine.callOperation(s.gameObject(), "AudioSource.Play", {}));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(engine.callOperation(s.gameObject(), "AudioSource.Stop", {}));
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(Sources, MasterVolumeReachesTheBackend) {
    audio->setMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(rec->masterVolume(), 0.25f);
    audio->setMasterVolume(2.0f);
    // Values above the top are brought down to 1 and not ignored, or the earlier 0.25 would still
    // be there.
    EXPECT_FLOAT_EQ(audio->masterVolume(), 1.0f);
}

TEST_F(Sources, TooManyVoicesStopTheOldestOneShot) {
    AudioSource& s = source("speaker", tone("music", 10.0f));
    s.play();
    // Music and kMaxVoices + 5 shots make six voices more than fit, hence the six stops below. The
    // music is the oldest voice, but only one-shots are given up.
    for (std::size_t i = 0; i < Audio::kMaxVoices + 5; ++i)
        s.playOneShot(tone("shot" + std::to_string(i), 10.0f));
    EXPECT_EQ(audio->voiceCount(), Audio::kMaxVoices);
    frames(1);
    EXPECT_NEAR(s.time(), 0.1f, 1e-5f) << "the own voice survived";
    EXPECT_EQ(count(AudioEventKind::Stop), 6);
    // The first 64 events, at indices 0 to 63, are plays: the music and shot0 to shot62. Starting
    // shot63 then has to make room first, so the event at index 64 is the stop of shot0.
    const AudioEvent& first = rec->events()[Audio::kMaxVoices];  // after 64 plays
    EXPECT_EQ(first.kind, AudioEventKind::Stop);
    EXPECT_EQ(first.clip, "shot0");
}

// Sounds nobody hears take no memory: a deferred clip lets its samples go once it has not been
// started for kForgetAfterSeconds, unless a voice still plays it (the mixer makes them again when
// it next plays the clip).
TEST_F(Sources, DeferredClipsNotHeardOfLateLetTheirSamplesGo) {
    int made = 0;
    // Makes clips that share one counter, so the total shows whether either of them was made a
    // second time.
    auto deferred = [&made](const std::string& name) {
        return AudioClip::deferred(
            name,
            [&made] {
                ++made;
                return std::vector<float>(800, 0.25f);  // 0.1 s at 8 kHz
            },
            1, 8000);
    };
    AudioClipPtr blip = deferred("blip"), hum = deferred("hum");
    AudioSource& once = source("once", blip);
    AudioSource& loop = source("loop", hum);
    loop.setLoop(true);
    // Starting a clip is what makes its samples, as the check after both calls shows. This one is
    // over within the first 0.5 s frame.
    once.play();
    loop.play();
    EXPECT_TRUE(blip->made());
    // Two frames, or one second, short of the limit. If the limit were 30 s this would be 58 steps
    // to 29 s, and the four frames that follow would reach 31 s.
    const int steps = static_cast<int>(Audio::kForgetAfterSeconds / 0.5) - 2;
    frames(steps, 0.5f);
    EXPECT_TRUE(blip->made()) << "heard " << (steps * 0.5) << " s ago: kept";
    frames(4, 0.5f);
    EXPECT_FALSE(blip->made()) << "not heard for longer: let go";
    // Both clips were started at the same moment, so the voice still playing is what separates
    // this one from the clip let go above.
    EXPECT_TRUE(hum->made()) << "a loop that plays on keeps its samples";
    EXPECT_EQ(made, 2) << "each made once";
}

}  // namespace
