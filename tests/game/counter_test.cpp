// The animated score counter: step timing, the collect buttons, the move into the total, the
// victory sound, and starts while running.

#include "tests/game/game_fixture.h"

namespace pellora::test {
namespace {

// Plays the counter on a small screen with its own text widget and two sound sources. A counter
// start makes its first step inside the call, so the timing tests add that step to seen by hand
// and let watch collect the later ones.
class CounterTest : public GameFixture {
  protected:
    pl::Text* shown = nullptr;  // the widget the counter writes
    // Engine time in seconds and the text noted then, in time order; expectSteps compares
    // neighbours.
    std::vector<std::pair<double, std::string>> seen;

    void SetUp() override {
        // Must come first: it sets oy and counter, which the lines below and the tests use, and
        // builds the plane as well because none exists yet.
        makeScreen(3, 3);
        pl::Engine::BuildScope scope(engine);
        shown = &engine.createObject("Counter").addComponent<pl::Text>();
        auto source = [&](const char* name) {
            auto& s = engine.createObject(name).addComponent<pl::AudioSource>();
            s.setPlayOnAwake(false);
            return &s;
        };
        oy->coinSoundAudio = source("CoinSound");
        // The tick is the source's own clip, while the victory source gets none here and the two
        // win clips go into the manager's list.
        oy->coinSoundAudio->setClip(quiet("tick"));
        oy->victorySoundAudio = source("Victory");
        oy->victoryEffectClips = {quiet("win1"), quiet("win2")};
    }
    // Steps come at least 0.05 s apart, one frame (10 ms) late at most.
    void expectSteps() const {
        for (std::size_t i = 1; i < seen.size(); ++i) {
            // With 10 ms frames a step due after 0.05 s lands on the fifth frame, or on the sixth
            // when rounding leaves the fifth just short.
            const double gap = seen[i].first - seen[i - 1].first;
            EXPECT_GE(gap, 0.05 - 1e-4) << i;
            EXPECT_LE(gap, 0.06 + 1e-4) << i;
        }
    }
    // Runs frames of 10 ms for `seconds`, noting every new text of `shown` with its time.
    void watch(float seconds) {
        const double end = engine.time().time() + seconds;
        // The small margin keeps accumulated rounding from adding a frame beyond the requested
        // time.
        while (engine.time().time() < end - 1e-6) {
            engine.frame(0.01f);
            if (seen.empty() || seen.back().second != shown->text)
                seen.emplace_back(engine.time().time(), shown->text);
        }
    }
};

TEST_F(CounterTest, TheFirstCounterStepsByTenEveryFiftyMillisecondsThenOffersTheButtons) {
    frame();
    oy->puan = 30;
    const double t0 = engine.time().time();
    counter->CounterBaslat(*shown);
    EXPECT_EQ(shown->text, "10");  // the first step at once
    EXPECT_TRUE(counter->coroutine1Calisiyor);
    seen.emplace_back(t0, shown->text);
    // Two more steps take at most 0.12 s, so the rest of the 0.3 s would reveal an unwanted fourth
    // text.
    watch(0.3f);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].second, "20");
    EXPECT_EQ(seen[2].second, "30");
    expectSteps();
    EXPECT_FALSE(counter->coroutine1Calisiyor);
    EXPECT_TRUE(oy->getCoinBtnObj->activeSelf());
    EXPECT_FALSE(oy->getCoinX2BtnObj->activeSelf());  // no rewarded ad is loaded
    // One tick per step: 30 points in tens give three.
    EXPECT_EQ(sound->playCount("tick"), 3);
    for (const pl::AudioEvent& e : sound->plays()) {
        if (e.clip == "tick") {
            EXPECT_FLOAT_EQ(e.pitch, 0.6f);
        }
    }
}

TEST_F(CounterTest, TheSecondCounterMovesThePendingPointsIntoTheTotal) {
    frame();
    oy->toplamPuan = 100;
    oy->puan = 60;
    oy->getCoinBtnObj->setActive(true);
    const double t0 = engine.time().time();
    counter->CounterBaslat2(*shown);
    EXPECT_FALSE(oy->getCoinBtnObj->activeSelf());  // the collect buttons go away
    // Ten points have already moved inside the call: the total goes from 100 to 110 and the
    // pending text from 60 to 50.
    EXPECT_EQ(shown->text, "110");
    EXPECT_EQ(oy->uiText->text, "50");
    seen.emplace_back(t0, shown->text);
    watch(0.5f);
    std::vector<std::string> texts;
    for (auto& s : seen)
        texts.push_back(s.second);
    EXPECT_EQ(texts, (std::vector<std::string>{"110", "120", "130", "140", "150", "160"}));
    expectSteps();
    EXPECT_EQ(oy->uiText->text, "0");
    EXPECT_EQ(oy->toplamPuan, 160);
    EXPECT_EQ(prefs->getInt("toplamPuan"), 160);
    EXPECT_EQ(oy->puan, 0);
    EXPECT_FALSE(oy->imgWinObj->activeSelf());
    EXPECT_FALSE(counter->coroutine2Calisiyor);
    // Either win clip may be the one played, so the sum is checked.
    EXPECT_EQ(sound->playCount("win1") + sound->playCount("win2"), 1);
    EXPECT_TRUE(counter->isInvoking("ImgToplamCoinAktifEt"));
}

TEST_F(CounterTest, NothingPendingFinishesAtOnce) {
    frame();
    oy->puan = 0;
    oy->toplamPuan = 70;
    counter->CounterBaslat(*shown);
    EXPECT_FALSE(counter->coroutine1Calisiyor);
    EXPECT_TRUE(oy->getCoinBtnObj->activeSelf());
    // With no points there is no step, and the widget keeps its initial text.
    EXPECT_EQ(shown->text, "");
    counter->CounterBaslat2(*shown);
    EXPECT_FALSE(counter->coroutine2Calisiyor);  // ready to start again
    EXPECT_EQ(oy->toplamPuan, 70);
    frame();
    EXPECT_EQ(sound->playCount("win1") + sound->playCount("win2"), 1);
}

TEST_F(CounterTest, StartsWhileRunningAreIgnored) {
    frame();
    oy->toplamPuan = 0;
    oy->puan = 40;
    counter->CounterBaslat2(*shown);
    counter->CounterBaslat2(*shown);
    // Forty points need four steps, the first already made, so 0.6 s also leaves time for a
    // doubled addition to show.
    watch(0.6f);
    EXPECT_EQ(oy->toplamPuan, 40);  // added once
    oy->puan = 50;
    counter->CounterBaslat(*shown);
    // Raised after the start, so a counter that reread puan or accepted the second start would run
    // past 50 during the watch.
    oy->puan = 500;
    counter->CounterBaslat(*shown);
    seen.clear();
    watch(0.6f);
    EXPECT_EQ(shown->text, "50");  // the first start's target
}

}  // namespace
}  // namespace pellora::test
