// The Chartboost-like stand-in: cache, has and show at locations, the display question, the
// event order of a shown ad, completion and automatic caching.

#include "platform/sdk/chartboost_sdk.h"
#include "tests/platform/sdk/sdk_fixture.h"

namespace pl::test {
namespace {

struct Recorder {
    std::vector<std::string> events;
    // The handlers keep a pointer to this recorder, so it must stay where it is, neither moved nor
    // destroyed, while frames that can raise events still run. Attach it once: a second call would
    // record each event twice.
    void attach(ChartboostEvents& e) {
        e.didCacheInterstitial.add(
            [this](const std::string& l) { events.push_back("cacheI " + l); });
        e.didCacheRewardedVideo.add(
            [this](const std::string& l) { events.push_back("cacheR " + l); });
        e.didDisplayInterstitial.add(
            [this](const std::string& l) { events.push_back("displayI " + l); });
        e.didDisplayRewardedVideo.add(
            [this](const std::string& l) { events.push_back("displayR " + l); });
        e.willDisplayVideo.add(
            [this](const std::string& l) { events.push_back("willVideo " + l); });
        e.didCloseInterstitial.add(
            [this](const std::string& l) { events.push_back("closeI " + l); });
        e.didClickInterstitial.add(
            [this](const std::string& l) { events.push_back("clickI " + l); });
        e.didDismissInterstitial.add(
            [this](const std::string& l) { events.push_back("dismissI " + l); });
        e.didCloseRewardedVideo.add(
            [this](const std::string& l) { events.push_back("closeR " + l); });
        e.didDismissRewardedVideo.add(
            [this](const std::string& l) { events.push_back("dismissR " + l); });
        // The amount of the reward follows the location, as in "complete Main Menu 10".
        e.didCompleteRewardedVideo.add([this](const std::string& l, int r) {
            events.push_back("complete " + l + " " + std::to_string(r));
        });
        e.didFailToLoadInterstitial.add([this](const std::string& l, CBImpressionError err) {
            events.push_back(std::string("failI ") + l + " " + cbImpressionErrorName(err));
        });
        e.didInitialize.add([this](bool ok) { events.push_back(ok ? "init True" : "init False"); });
    }
};

// Caching is asked for before the SDK is ready, and no initialise call is made. The request is
// held and answered after initialisation, so "init True" comes first in the list.
TEST(ChartboostSdkTest, InitialisesByItselfAndCachesAtLocations) {
    SdkWorld w;
    auto& cb = w.engine.addSystemService(std::make_unique<Chartboost>(w.engine, quick()));
    Recorder r;
    r.attach(cb.events());
    EXPECT_FALSE(cb.isInitialized());
    cb.cacheInterstitial(kCBLocationHomeScreen);
    cb.cacheInterstitial(kCBLocationHomeScreen);  // under way already
    EXPECT_FALSE(cb.hasInterstitial(kCBLocationHomeScreen));
    w.frames(10);
    EXPECT_TRUE(cb.isInitialized());
    EXPECT_TRUE(cb.hasInterstitial(kCBLocationHomeScreen));
    EXPECT_FALSE(cb.hasInterstitial(kCBLocationMainMenu));
    // Both calls count as requests, but the second joins the load already under way, so a single
    // "cacheI" event follows.
    EXPECT_EQ(cb.cacheRequests(false), 2);
    EXPECT_EQ(r.events, (std::vector<std::string>{"init True", "cacheI Home Screen"}));
    EXPECT_FALSE(cb.getSdkVersion().empty());
}

TEST(ChartboostSdkTest, AnInterstitialShowsClosesAndCachesTheNextOne) {
    SdkWorld w;
    auto& cb = w.engine.addSystemService(std::make_unique<Chartboost>(w.engine, quick()));
    Recorder r;
    r.attach(cb.events());
    cb.cacheInterstitial(kCBLocationHomeScreen);
    w.frames(10);
    // Drops the initialisation and first cache events, leaving only what the showing itself
    // causes.
    r.events.clear();
    cb.showInterstitial(kCBLocationHomeScreen);
    // The cached ad is used up inside the show call, before a frame has run, so the same ad cannot
    // be shown twice.
    EXPECT_FALSE(cb.hasInterstitial(kCBLocationHomeScreen));
    w.frames(1);
    ASSERT_TRUE(w.tap("TestAdClose"));
    // Ten frames (0.2 s) leave time for the automatic load that follows a showing. Its "cacheI"
    // ends the list and supplies the ad for the second half of the test.
    w.frames(10);
    EXPECT_EQ(r.events, (std::vector<std::string>{"displayI Home Screen", "closeI Home Screen",
                                                  "dismissI Home Screen", "cacheI Home Screen"}));
    r.events.clear();
    cb.showInterstitial(kCBLocationHomeScreen);
    w.frames(1);
    // A tap on the ad's body counts as a click and also ends the showing, but without a close
    // event: "dismissI" comes either way, "closeI" only from the close control. Just one frame
    // follows, 0.02 s against a load delay of 0.1 s, so the next "cacheI" is not yet in the list.
    ASSERT_TRUE(w.tap("TestAdBody"));
    w.frames(1);
    EXPECT_EQ(r.events, (std::vector<std::string>{"displayI Home Screen", "clickI Home Screen",
                                                  "dismissI Home Screen"}));
}

TEST(ChartboostSdkTest, TheAppCanRefuseTheDisplay) {
    SdkWorld w;
    auto& cb = w.engine.addSystemService(std::make_unique<Chartboost>(w.engine, quick()));
    // This signal is a question whose handler answers with a bool. False stops the showing before
    // the ad is taken from the cache, so a later show can still use it.
    cb.events().shouldDisplayInterstitial.add([](const std::string&) { return false; });
    cb.cacheInterstitial(kCBLocationHomeScreen);
    w.frames(10);
    cb.showInterstitial(kCBLocationHomeScreen);
    w.frames(2);
    EXPECT_FALSE(cb.adShowing());
    EXPECT_TRUE(cb.hasInterstitial(kCBLocationHomeScreen)) << "the ad stays cached";
}

TEST(ChartboostSdkTest, RewardedVideosCompleteOnlyWhenWatchedToTheEnd) {
    // Each turn builds its own world, so neither a cached ad nor an event carries over from the
    // other case.
    for (bool watch : {true, false}) {
        SdkWorld w;
        auto& cb = w.engine.addSystemService(std::make_unique<Chartboost>(w.engine, quick()));
        // Automatic caching is on unless switched off. It is off here so that the last check sees
        // an empty location after the showing.
        cb.setAutoCacheAds(false);
        Recorder r;
        r.attach(cb.events());
        cb.cacheRewardedVideo(kCBLocationMainMenu);
        w.frames(10);
        r.events.clear();
        cb.showRewardedVideo(kCBLocationMainMenu);
        // The video must run for 0.5 s. 30 frames give 0.6 s and complete it, while 5 frames give
        // 0.1 s and do not.
        w.frames(watch ? 30 : 5);
        cb.closeShownAd();
        w.frames(2);
        std::vector<std::string> want{"willVideo Main Menu", "displayR Main Menu"};
        // Completion is reported before the two closing events, so an app knows of the reward by
        // the time it handles the close. An early close leaves this entry out and changes nothing
        // else in the order.
        if (watch) want.push_back("complete Main Menu 10");
        want.push_back("closeR Main Menu");
        want.push_back("dismissR Main Menu");
        EXPECT_EQ(r.events, want) << (watch ? "watched" : "closed early");
        EXPECT_FALSE(cb.hasRewardedVideo(kCBLocationMainMenu)) << "no automatic caching";
    }
}

TEST(ChartboostSdkTest, ShowingWithNothingCachedCachesInstead) {
    SdkWorld w;
    AdNetworkBehaviour b = quick();
    b.fill = false;
    auto& cb = w.engine.addSystemService(std::make_unique<Chartboost>(w.engine, b));
    Recorder r;
    r.attach(cb.events());
    cb.showInterstitial(kCBLocationHomeScreen);
    w.frames(10);
    EXPECT_FALSE(cb.adShowing());
    // The test never asks for caching itself, so this one request came from the show call. With
    // fill off it fails, and the failure is the last event recorded.
    EXPECT_EQ(cb.cacheRequests(false), 1);
    EXPECT_EQ(r.events.back(), "failI Home Screen NoAdFound");
}

}  // namespace
}  // namespace pl::test
