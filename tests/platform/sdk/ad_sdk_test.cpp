// The AdMob-like stand-in: loads that take time and fail by plan, events on a later frame,
// test ads on screen with their close control, rewards, the app-state notifier and the
// main-thread queue, and ad objects released when the app lets go of them.

#include "platform/core/settings.h"
#include "platform/sdk/ad_network.h"
#include "platform/sdk/admob_sdk.h"
#include "platform/ui/text.h"
#include "tests/platform/sdk/sdk_fixture.h"

namespace pl::test {
namespace {

// The plan counts failures for each ad unit. With two failures in a row, calls 1 and 2 for "u"
// answer false, call 3 answers true and the count starts over, so seven calls read as two dashes,
// F, two dashes, F, dash.
TEST(FillPlanTest, FailuresInARowThenAFillAgainAndAgain) {
    AdNetworkBehaviour b;
    b.failuresInARow = 2;
    FillPlan plan;
    std::string seen;
    for (int i = 0; i < 7; ++i)
        seen += plan.nextFills(b, "u") ? 'F' : '-';
    EXPECT_EQ(seen, "--F--F-");
    EXPECT_TRUE(plan.nextFills(b, "other") == false) << "each unit has its own run";
    // Turning fill off outranks the run of failures: no request is filled then, wherever the unit
    // stands in its run.
    b.fill = false;
    EXPECT_FALSE(plan.nextFills(b, "u"));
}

// Both calls read the same settings and differ only in the headless flag. With it,
// adAutoCloseSeconds of 4 is taken over. Without it the result is 0, which leaves an ad open until
// somebody closes it.
TEST(AdNetworkBehaviourTest, ReadsTheSettingsAndClosesByItselfOnlyHeadless) {
    Settings s;
    s.set("adFill", "false");
    s.set("adLoadDelay", "1.5");
    // A count below zero has no meaning as a run of failures, so -3 is raised to 0 and does not
    // reach the fill plan.
    s.set("adFailuresInARow", "-3");
    s.set("adAutoCloseSeconds", "4");
    const AdNetworkBehaviour headless = AdNetworkBehaviour::fromSettings(s, true);
    EXPECT_FALSE(headless.fill);
    EXPECT_FLOAT_EQ(headless.loadDelaySeconds, 1.5f);
    EXPECT_EQ(headless.failuresInARow, 0) << "negative counts as none";
    EXPECT_FLOAT_EQ(headless.autoCloseSeconds, 4);
    EXPECT_FLOAT_EQ(AdNetworkBehaviour::fromSettings(s, false).autoCloseSeconds, 0);
}

TEST(MobileAdsTest, ALoadAnswersAfterItsDelayOnALaterFrame) {
    SdkWorld w;
    auto& ads = w.engine.addSystemService(std::make_unique<MobileAds>(w.engine, quick()));
    auto ad = ads.createInterstitialAd("unit");
    int loaded = 0;
    ad->onAdLoaded.add([&] { ++loaded; });
    ad->loadAd(AdRequest().addExtra("max_ad_content_rating", "G"));
    // Nothing may be raised from inside loadAd itself, so that an app can finish its own work
    // after the call before it hears an answer.
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(ad->isLoaded());
    w.frames(4);  // 0.08 s
    EXPECT_EQ(loaded, 0);
    w.frames(2);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(ads.lastRequest().extras.at("max_ad_content_rating"), "G");
    EXPECT_EQ(ads.loadRequests(AdFormat::Interstitial), 1);
}

// One failure in a row means the first load fails and the second fills. Each wait of ten frames is
// 0.2 s, twice the load delay, so the first answer is in before the same ad object is asked to
// load again.
TEST(MobileAdsTest, FailedLoadsReportAnError) {
    SdkWorld w;
    AdNetworkBehaviour b = quick();
    b.failuresInARow = 1;
    auto& ads = w.engine.addSystemService(std::make_unique<MobileAds>(w.engine, b));
    auto ad = ads.createRewardedAd("unit");
    std::vector<std::string> events;
    ad->onAdLoaded.add([&] { events.push_back("loaded"); });
    ad->onAdFailedToLoad.add([&](const AdError& e) { events.push_back("failed " + e.message); });
    ad->loadAd({});
    w.frames(10);
    ad->loadAd({});
    w.frames(10);
    EXPECT_EQ(events, (std::vector<std::string>{"failed No fill.", "loaded"}));
}

// The ad goes out of scope while its load is still under way. The pending load must neither keep
// the object alive nor call its handlers, as an app may let go of an ad together with whatever
// those handlers refer to.
TEST(MobileAdsTest, AnAdTheAppLetsGoOfIsReleasedAndAnswersNothing) {
    SdkWorld w;
    auto& ads = w.engine.addSystemService(std::make_unique<MobileAds>(w.engine, quick()));
    int heard = 0;
    {
        auto ad = ads.createInterstitialAd("unit");
        ad->onAdLoaded.add([&] { ++heard; });
        ad->loadAd({});
        EXPECT_EQ(ads.liveAdObjects(), 1);
    }
    EXPECT_EQ(ads.liveAdObjects(), 0);
    // Ten frames are 0.2 s, well past the moment when the load would have answered, so the silence
    // shows that the answer was dropped and not merely late.
    w.frames(10);
    EXPECT_EQ(heard, 0);
}

// quick() sets autoCloseSeconds to 0, so time alone does not end the showing. The 200 frames make
// 4 s of waiting before the close control is used.
TEST(MobileAdsTest, AShownAdStaysUntilItsCloseControlIsTapped) {
    SdkWorld w;
    auto& ads = w.engine.addSystemService(std::make_unique<MobileAds>(w.engine, quick()));
    auto ad = ads.createInterstitialAd("unit");
    std::vector<std::string> events;
    ad->onAdOpening.add([&] { events.push_back("opening"); });
    ad->onAdClosed.add([&] { events.push_back("closed"); });
    ad->loadAd({});
    w.frames(10);
    ad->show();
    EXPECT_TRUE(events.empty()) << "events come on a later frame";
    w.frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"opening"});
    EXPECT_FALSE(ad->isLoaded()) << "an ad shows once";
    ASSERT_NE(w.engine.find("TestAdCanvas"), nullptr);
    w.frames(200);
    EXPECT_TRUE(ads.fullScreenAdShowing()) << "no closing by itself in the window";
    // tap returns false when the control is not on screen, and the assertion then stops the test
    // here. The closed event and the removal of the canvas are awaited on the following frames, as
    // with opening.
    ASSERT_TRUE(w.tap("TestAdClose"));
    w.frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_EQ(w.engine.find("TestAdCanvas"), nullptr);
}

TEST(MobileAdsTest, HeadlessAdsCloseByThemselves) {
    SdkWorld w;
    AdNetworkBehaviour b = quick();
    b.autoCloseSeconds = 1;
    auto& ads = w.engine.addSystemService(std::make_unique<MobileAds>(w.engine, b));
    auto ad = ads.createInterstitialAd("unit");
    ad->loadAd({});
    w.frames(10);
    ad->show();
    w.frames(45);
    EXPECT_TRUE(ads.fullScreenAdShowing());
    w.frames(10);
    EXPECT_FALSE(ads.fullScreenAdShowing());
}

TEST(MobileAdsTest, RewardedAdsCountDownThenEarnTheirReward) {
    SdkWorld w;
    auto& ads = w.engine.addSystemService(std::make_unique<MobileAds>(w.engine, quick()));
    auto ad = ads.createRewardedAd("unit");
    int rewards = 0;
    ad->onUserEarnedReward.add([&](const Reward&) { ++rewards; });
    ad->loadAd({});
    w.frames(10);
    ad->show();
    w.frames(10);
    EXPECT_EQ(rewards, 0);
    GameObject* countdown = w.engine.find("TestAdCountdown");
    ASSERT_NE(countdown, nullptr);
    // About 0.3 s is left at this point and the label says 1 s, so a started second counts as a
    // whole one and the label does not reach 0 while the user still has to wait.
    EXPECT_EQ(countdown->getComponent<Text>()->text, "Reward in 1 s");
    w.frames(20);
    EXPECT_EQ(rewards, 1);
    w.frames(20);
    EXPECT_EQ(rewards, 1) << "one reward per showing";
    EXPECT_EQ(w.engine.find("TestAdCountdown")->getComponent<Text>()->text,
              "Reward earned - close the ad");
}

// Both ads are loaded before either is shown, so the second can fail only because the screen is
// taken. The refusal comes as an event, and the ad is not used up: it can be shown once the first
// has closed.
TEST(MobileAdsTest, ASecondFullScreenAdCannotShowOverTheFirst) {
    SdkWorld w;
    auto& ads = w.engine.addSystemService(std::make_unique<MobileAds>(w.engine, quick()));
    auto first = ads.createInterstitialAd("a");
    auto second = ads.createRewardedAd("b");
    std::string failure;
    second->onAdFailedToShow.add([&](const AdError& e) { failure = e.message; });
    first->loadAd({});
    second->loadAd({});
    w.frames(10);
    first->show();
    second->show();
    w.frames(2);
    EXPECT_FALSE(failure.empty());
    EXPECT_TRUE(second->isLoaded()) << "the failed one keeps its ad";
}

TEST(MobileAdsTest, AppOpenAdsLoadThroughACallback) {
    SdkWorld w;
    auto& ads = w.engine.addSystemService(std::make_unique<MobileAds>(w.engine, quick()));
    std::shared_ptr<AppOpenAd> got;
    // On success the callback receives the ad and a null error. If it never ran, got would stay
    // null and the assertion after the wait would catch that. Moving the pointer into got keeps
    // the ad alive after the callback returns.
    ads.loadAppOpenAd("unit", ScreenOrientation::Portrait, {},
                      [&](std::shared_ptr<AppOpenAd> ad, const AdError* e) {
                          EXPECT_EQ(e, nullptr);
                          got = std::move(ad);
                      });
    w.frames(10);
    ASSERT_NE(got, nullptr);
    std::vector<std::string> events;
    got->onAdFullScreenContentOpened.add([&] { events.push_back("presented"); });
    got->onAdImpressionRecorded.add([&] { events.push_back("impression"); });
    got->onAdFullScreenContentClosed.add([&] { events.push_back("dismissed"); });
    got->show();
    w.frames(1);
    // The result of tap is not checked here: if the control were missing, "dismissed" would be
    // missing from the list compared below.
    w.tap("TestAdClose");
    w.frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"presented", "impression", "dismissed"}));
    got->show();  // shown already: it cannot present again
    std::string failed;
    // The test asks only that some failure text arrived, so it holds whether one or both of the
    // repeated shows report to this handler.
    got->onAdFullScreenContentFailed.add([&](const AdError& e) { failed = e.message; });
    got->show();
    w.frames(1);
    EXPECT_FALSE(failed.empty());
}

// The first load comes in within 0.2 s and puts the banner up with no call to show. The next 110
// frames add 2.2 s, which is enough for one refresh after 2 s but not for two, hence exactly two
// loads.
TEST(MobileAdsTest, BannersShowWhenLoadedAndRefreshByThemselves) {
    SdkWorld w;
    AdNetworkBehaviour b = quick();
    b.bannerRefreshSeconds = 2;
    auto& ads = w.engine.addSystemService(std::make_unique<MobileAds>(w.engine, b));
    const AdSize size = ads.currentOrientationAnchoredAdaptiveBannerSize(AdSize::kFullWidth);
    EXPECT_GE(size.heightDp, 50);
    EXPECT_LE(size.heightDp, 90);
    auto banner = ads.createBannerView("unit", size, AdPosition::Top);
    int loads = 0;
    banner->onBannerAdLoaded.add([&] { ++loads; });
    banner->loadAd({});
    w.frames(10);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(banner->visible());
    GameObject* strip = w.engine.find("TestAdBanner");
    ASSERT_NE(strip, nullptr);
    banner->hide();
    // Hiding, showing and destroying take effect within the call, unlike the events, which is why
    // no frame is run before these lookups. The strip pointer is not used after hide, since the
    // object may no longer exist.
    EXPECT_EQ(w.engine.find("TestAdBanner"), nullptr);
    w.frames(110);
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(banner->visible()) << "a refresh keeps the banner hidden";
    banner->show();
    EXPECT_NE(w.engine.find("TestAdBanner"), nullptr);
    EXPECT_FLOAT_EQ(banner->getWidthInPixels(), static_cast<float>(w.engine.screen().width));
    banner->destroy();
    EXPECT_EQ(w.engine.find("TestAdBanner"), nullptr);
}

// The first "Foreground" comes from subscribing, with no change of state behind it. Two frames
// pass before the pause yet add a single entry, so the state is reported when it changes and not
// on each frame.
TEST(MobileAdsTest, AppStateNotifierReportsTheStateAtOnceAndEveryChange) {
    SdkWorld w;
    auto& ads = w.engine.addSystemService(std::make_unique<MobileAds>(w.engine, quick()));
    std::vector<std::string> states;
    ads.subscribeAppStateChanged([&](AppState s) { states.push_back(appStateName(s)); });
    w.frames(2);
    w.engine.setApplicationPaused(true);
    w.frames(1);
    w.engine.setApplicationPaused(false);
    w.frames(1);
    EXPECT_EQ(states, (std::vector<std::string>{"Foreground", "Background", "Foreground"}));
}

TEST(MobileAdsTest, InitialisationAndTheMainThreadQueueRunOnLaterFrames) {
    SdkWorld w;
    auto& ads = w.engine.addSystemService(std::make_unique<MobileAds>(w.engine, quick()));
    // Frame number -1 means "has not run", so a callback that never came cannot be mistaken for
    // one that ran on frame 0.
    std::int64_t initFrame = -1, queuedFrame = -1;
    ads.initialize([&](const InitializationStatus&) {
        initFrame = w.engine.time().frameCount();
        // This is queued while the service is already answering on the current frame. It must wait
        // for the next frame, or work that queues more work could keep one frame from ending. The
        // lambda runs after the outer one has returned, which works because both refer to the
        // test's own variables.
        ads.runOnMainThread([&] { queuedFrame = w.engine.time().frameCount(); });
    });
    EXPECT_FALSE(ads.initialized());
    w.frames(12);
    ASSERT_GE(initFrame, 0);
    EXPECT_TRUE(ads.initialized());
    EXPECT_EQ(queuedFrame, initFrame + 1) << "queued for the next frame";
}

}  // namespace
}  // namespace pl::test
