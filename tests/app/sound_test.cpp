// The sound switch and the music of the first scene.

#include "app/AudioManager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "tests/ads/ad_fixture.h"

namespace pellora::test {
namespace {

struct Sound {
    AdWorld w;
    AudioManager& manager() {
        return *w.engine.findAny("AudioManager")->getComponent<AudioManager>();
    }
    pl::Audio& audio() { return w.engine.services().get<pl::Audio>(); }
    pl::Texture* icon() {
        return w.engine.findWithTag("pausebutton")->getComponent<pl::Image>()->sprite.get();
    }
};

TEST(SoundTest, SoundControlTogglesTheAppWidePauseAndTheIcon) {
    Sound s;
    s.w.run(0.1f);
    ASSERT_FALSE(s.audio().paused());
    s.manager().SoundControl();
    EXPECT_TRUE(s.audio().paused());
    EXPECT_EQ(s.icon(), s.manager().PlayImage.get());
    s.manager().SoundControl();
    EXPECT_FALSE(s.audio().paused());
    EXPECT_EQ(s.icon(), s.manager().PauseImage.get());
}

TEST(SoundTest, AudioOffWithinHalfASecondOfAudioOnEndsPaused) {
    Sound s;
    s.manager().AudioOff();
    s.w.run(0.2f, 0.02f);
    EXPECT_FALSE(s.audio().paused());
    s.manager().AudioOn();
    EXPECT_FALSE(s.audio().paused());
    s.w.run(0.4f, 0.02f);
    EXPECT_TRUE(s.audio().paused()) << "the delayed pause comes last";
    s.manager().AudioOn();
    s.manager().AudioOffNow();
    EXPECT_TRUE(s.audio().paused());
}

TEST(SoundTest, MusicStopsAndStartsAgainFromTheBeginning) {
    Sound s;
    s.w.run(1.0f, 0.02f);
    pl::GameObject* music = s.w.engine.findWithTag("musicobject");
    ASSERT_NE(music, nullptr);
    pl::AudioSource* source = music->getComponent<pl::AudioSource>();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(source->time(), 0.5f);
    s.manager().StageMusicOff();
    EXPECT_FALSE(music->activeSelf());
    EXPECT_FALSE(source->isPlaying());
    s.manager().AudioOffNow();
    s.manager().ReplayMusic();
    EXPECT_TRUE(music->activeSelf());
    EXPECT_LT(source->time(), 0.05f) << "from the beginning";
    EXPECT_EQ(s.icon(), s.manager().PauseImage.get());
    EXPECT_TRUE(s.audio().paused()) << "ReplayMusic leaves the pause alone";
}

TEST(SoundTest, ThePauseOutlastsASceneLoad) {
    Sound s;
    s.manager().AudioOffNow();
    s.w.engine.loadScene(0);
    s.w.run(0.2f);
    EXPECT_TRUE(s.audio().paused());
}

TEST(SoundTest, AfterASceneLoadTheSoundButtonShowsThePause) {
    // Switched off by the button, then by a script without the icon, then back on: the new
    // scene's button always shows the state the app is in.
    const struct {
        const char* how;
        bool paused;
    } cases[] = {{"SoundControl", true}, {"AudioOffNow", true}, {"AudioOn", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Sound s;
        s.w.run(0.1f);
        if (std::string(c.how) == "AudioOn") s.manager().AudioOffNow();
        s.manager().call(c.how);
        s.w.engine.loadScene(0);
        s.w.run(0.2f);
        ASSERT_EQ(s.audio().paused(), c.paused);
        EXPECT_EQ(s.icon(), c.paused ? s.manager().PlayImage.get() : s.manager().PauseImage.get());
        s.manager().SoundControl();  // one tap on the new button turns the sound the other way
        EXPECT_EQ(s.audio().paused(), !c.paused);
    }
}

}  // namespace
}  // namespace pellora::test
