// The sound switch and the music of the first scene.

#include "app/AudioManager.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"
#include "tests/ads/ad_fixture.h"

namespace pellora::test {
namespace {

// Each test drives the sound through AudioManager's methods or through taps and holds on the real
// buttons, then compares the app-wide pause in the audio service with the button's icon. The
// manager and the icon are looked up afresh on each call, because a scene load replaces those
// objects while the pause outlasts it. The icon shows what a tap would do: PlayImage while paused,
// PauseImage while sounding.
struct Sound {
    AdWorld w;
    AudioManager& manager() {
        return *w.engine.findAny("AudioManager")->getComponent<AudioManager>();
    }
    pl::Audio& audio() { return w.engine.services().get<pl::Audio>(); }
    pl::Texture* icon() {
        // A bare pointer, so that tests can check by identity which of the manager's two pictures
        // is shown.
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
    // AudioOff pauses only after half a second. At 0.2 s the sound is still on and AudioOn does
    // not cancel the waiting pause, so by 0.6 s the app is paused.
    s.manager().AudioOff();
    s.w.run(0.2f, 0.02f);
    EXPECT_FALSE(s.audio().paused());
    s.manager().AudioOn();
    EXPECT_FALSE(s.audio().paused());
    s.w.run(0.4f, 0.02f);
    EXPECT_TRUE(s.audio().paused()) << "the delayed pause comes last";
    s.manager().AudioOn();
    // Takes effect at once: the pause is checked with no run in between.
    s.manager().AudioOffNow();
    EXPECT_TRUE(s.audio().paused());
}

TEST(SoundTest, MusicStopsAndStartsAgainFromTheBeginning) {
    Sound s;
    // Plays past 0.5 s first, so that a time under 0.05 s after ReplayMusic can only mean a fresh
    // start.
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
    // Icon and pause differ here: the button shows the picture for sound on while the app stays
    // paused.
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
        // Starts this case from a pause, as AudioOn would otherwise have nothing to change.
        if (std::string(c.how) == "AudioOn") s.manager().AudioOffNow();
        s.manager().call(c.how);
        s.w.engine.loadScene(0);
        s.w.run(0.2f);
        ASSERT_EQ(s.audio().paused(), c.paused);
        // Both sides are looked up after the load, so the new button is compared with the new
        // manager's pictures.
        EXPECT_EQ(s.icon(), c.paused ? s.manager().PlayImage.get() : s.manager().PauseImage.get());
        s.manager().SoundControl();  // one tap on the new button turns the sound the other way
        EXPECT_EQ(s.audio().paused(), !c.paused);
    }
}

// Past the first-opening screen and the wait panel of the reloaded scene, as a child starts.
void start(AdWorld& w) {
    passLaunchAd(w);
    ASSERT_TRUE(w.runUntil([&] { return w.engine.find("StartButton") != nullptr; }));
    ASSERT_TRUE(w.tap("StartButton"));
    // find passes over inactive objects, so the wait ends whether the panel is hidden or gone.
    ASSERT_TRUE(w.runUntil([&] { return w.engine.find("WaitPanel") == nullptr; }));
}

TEST(SoundTest, AHeldSoundButtonOpensTheMusicPanelAndATapOnlySwitchesTheSound) {
    Sound s;
    start(s.w);
    ASSERT_TRUE(s.w.tap("pausebutton"));
    EXPECT_TRUE(s.audio().paused()) << "a tap switches the sound";
    EXPECT_EQ(s.w.engine.find("MusicPanel"), nullptr) << "a tap opens no panel";
    ASSERT_TRUE(s.w.hold("pausebutton", 1.0f));
    EXPECT_NE(s.w.engine.find("MusicPanel"), nullptr);
    // The tap before left the sound paused; had the release of the hold counted as a tap too, it
    // would be on again.
    EXPECT_TRUE(s.audio().paused()) << "the held press is no tap";
    ASSERT_TRUE(s.w.tap("MusicPanelClose"));
    EXPECT_EQ(s.w.engine.find("MusicPanel"), nullptr);
}

TEST(SoundTest, TheMusicPanelStopsRestartsTheMusicAndStartsAgain) {
    Sound s;
    start(s.w);
    // Paused beforehand, so that the music-on button can be seen to end the pause.
    s.manager().SoundControl();  // the sound is off
    s.w.run(1.0f);
    ASSERT_TRUE(s.w.hold("pausebutton", 1.0f));
    ASSERT_TRUE(s.w.tap("MusicOffButton"));
    // The object is only switched off, which is enough for find to miss it; the music-on button
    // makes it findable again.
    EXPECT_EQ(s.w.engine.find("musicobject"), nullptr) << "the music stops";
    EXPECT_EQ(s.w.engine.find("MusicPanel"), nullptr) << "the panel closes";

    // The music-off button closed the panel, so it takes another hold to bring it back.
    ASSERT_TRUE(s.w.hold("pausebutton", 1.0f));
    ASSERT_TRUE(s.w.tap("MusicOnButton"));
    pl::GameObject* music = s.w.engine.find("musicobject");
    ASSERT_NE(music, nullptr);
    EXPECT_LT(music->getComponent<pl::AudioSource>()->time(), 0.1f) << "from the beginning";
    EXPECT_FALSE(s.audio().paused()) << "music again means sound on";
    EXPECT_EQ(s.icon(), s.manager().PauseImage.get());

    // Start again: the play screen is built anew, the application object stays.
    pl::GameObject* app = s.w.engine.findWithTag("appObj");
    // Kept for comparison: a different manager afterwards shows that the scene was rebuilt, while
    // the same application object shows that it was carried over.
    pl::GameObject* oldManager = s.w.engine.findAny("AudioManager");
    ASSERT_TRUE(s.w.hold("pausebutton", 1.0f));
    ASSERT_TRUE(s.w.tap("StartAgainButton"));
    s.w.run(0.2f);
    EXPECT_NE(s.w.engine.findAny("AudioManager"), oldManager) << "the scene was not reloaded";
    EXPECT_EQ(s.w.engine.findWithTag("appObj"), app);
    EXPECT_EQ(s.w.engine.find("IlkAcilis"), nullptr) << "the first-opening screen stays away";
}

}  // namespace
}  // namespace pellora::test
