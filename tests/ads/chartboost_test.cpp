// The Chartboost adapter: caching, retries, the reward at dismissal, the open flag and its log.

#include <cmath>

#include "tests/ads/ad_fixture.h"

namespace pellora::test {
namespace {

// Drives the Chartboost side of an AdWorld through simulated time and checks what the manager does
// with the answers it gets. Tests either step the clock with run and runUntil or fire the
// network's events by hand, then read three things: the count of cache requests sent, the
// manager's public fields and the captured log. Timing tests go through cacheTimes, which turns
// the request counter into a list of moments. Tests that show an ad first get the launch ad out of
// the way, since a full-screen ad left up would take the tap meant for theirs.
const std::string kMainMenu = "Main Menu";

// Samples the rewarded request counter in 0.02 s steps and notes the time at which it moved, so
// each moment is accurate to about one step. Requests sent before the call are not counted, and
// two sent within one step would give one entry. When maxSeconds runs out the list is shorter than
// wanted, so callers assert its size before indexing it.
std::vector<double> cacheTimes(AdWorld& w, int wanted, float maxSeconds) {
    std::vector<double> times;
    int last = w.chartboost->cacheRequests(true);
    w.runUntil(
        [&] {
            const int now = w.chartboost->cacheRequests(true);
            if (now != last) times.push_back(w.engine.time().time());
            last = now;
            return static_cast<int>(times.size()) >= wanted;
        },
        maxSeconds, 0.02f);
    return times;
}

TEST(ChartboostManagerTest, FailedRewardedLoadsRetryAfterGrowingDelays) {
    FixtureOptions o;
    o.behaviour.fill = false;
    AdWorld w(o);
    w.run(0.02f);  // the first cache request goes out at start
    const double first = w.engine.time().time();
    // The seven delays add up to 190 s, and about 0.1 s more per round for the failing answer
    // makes roughly 191 s, which fits into the 260 s allowed.
    const auto times = cacheTimes(w, 7, 260);
    ASSERT_EQ(times.size(), 7u);
    const float delays[] = {2, 4, 8, 16, 32, 64, 64};
    double previous = first;
    for (int i = 0; i < 7; ++i) {
        // The accepted gap runs from the bare delay to 0.2 s above it: the first retry may come
        // 2.0 to 2.2 s after the first request. The last two entries, both 64, show that the
        // doubling stops there.
        EXPECT_NEAR(times[i] - previous, delays[i] + 0.1, 0.1) << "retry " << i;
        previous = times[i];
    }
    EXPECT_TRUE(w.logs->has("didFailToLoadRewardedVideo: NoAdFound at location Main Menu"));
}

TEST(ChartboostManagerTest, ASuccessAfterThreeFailuresStartsTheDelaysAgain) {
    FixtureOptions o;
    o.behaviour.failuresInARow = 3;
    o.odullu = {"chart"};
    AdWorld w(o);
    w.run(0.02f);
    // The request at start fails, and so do the retries after 2 s and 4 s; the third retry, 8 s
    // later, is the one that gets an ad. That is about 14 s in all, within the 30 s limit.
    const auto times = cacheTimes(w, 3, 30);
    ASSERT_EQ(times.size(), 3u);
    ASSERT_TRUE(w.runUntil([&] { return w.chartboostManager().IsLoadedRewarded(); }, 20));
    EXPECT_EQ(w.chartboostManager().rewardedRetryAttempt, 0);
    EXPECT_FALSE(w.chartboostManager().initializingRewarded);
    // An AdMob ad may have come up during the wait, and it has to go before the Chartboost ad is
    // shown and closed.
    if (w.admob->fullScreenAdShowing()) w.tapClose();
    w.chartboostManager().ShowRewardedAd();
    w.run(0.2f);
    w.tapClose();  // dismissed: a reload, which fails first
    ASSERT_TRUE(w.runUntil([&] { return w.chartboostManager().rewardedRetryAttempt == 1; }, 5));
    const double failed = w.engine.time().time();
    // Had the attempt count survived the success, this fourth failure would wait 16 s, the 10 s
    // limit would pass and the list would be empty.
    const auto retry = cacheTimes(w, 1, 10);
    ASSERT_EQ(retry.size(), 1u);
    EXPECT_NEAR(retry[0] - failed, 2.0, 0.1);
}

TEST(ChartboostManagerTest, TwoLoadsBeforeTheAnswerSendOneCacheRequest) {
    AdWorld w;
    w.run(0.02f);
    const int sent = w.chartboost->cacheRequests(true);
    EXPECT_EQ(sent, 1) << "the start sends one";
    w.chartboostManager().LoadRewardedAd();
    w.chartboostManager().LoadRewardedAd();
    EXPECT_EQ(w.chartboost->cacheRequests(true), sent);
}

TEST(ChartboostManagerTest, RewardIsGrantedOnceAtTheDismissalAfterTheReload) {
    FixtureOptions o;
    o.odullu = {"chart"};
    AdWorld w(o);
    passLaunchAd(w);
    ASSERT_TRUE(w.chartboostManager().IsLoadedRewarded());
    w.chartboostManager().ShowRewardedAd();
    w.run(1.0f);
    // Watching to the end just sets this flag; the reward is paid when the ad is dismissed, and
    // the flag is cleared then.
    EXPECT_TRUE(w.chartboostManager().odulluReklamIzlendiMi);
    EXPECT_EQ(w.puan()->rewards, 0);
    const int caches = w.chartboost->cacheRequests(true);
    w.tapClose();
    w.run(0.1f);
    EXPECT_EQ(w.puan()->rewards, 1);
    EXPECT_GT(w.chartboost->cacheRequests(true), caches) << "the dismissal reloads";
    EXPECT_FALSE(w.chartboostManager().odulluReklamIzlendiMi);
    EXPECT_EQ(w.chartboostManager().sceneObj.get(), w.engine.findWithTag("sceneObj"));
    // A second dismissal finds the flag already cleared, so the reward count stays at 1.
    w.chartboost->events().didDismissRewardedVideo.fire(kMainMenu);  // no new completion
    EXPECT_EQ(w.puan()->rewards, 1);
}

TEST(ChartboostManagerTest, ATappedInterstitialClearsTheOpenFlagOneSecondLater) {
    for (bool tap : {true, false}) {
        FixtureOptions o;
        o.gecis = {"chart"};
        AdWorld w(o);
        passLaunchAd(w);
        ASSERT_TRUE(w.chartboostManager().IsLoadedInterstitial());
        w.chartboostManager().ShowInterstitial();
        EXPECT_TRUE(w.app().gecisReklamiAcikMi);
        w.run(0.1f);
        if (tap)
            w.chartboost->clickShownAd();
        else
            w.chartboost->closeShownAd();
        // The flag is checked 0.9 s and then 1.1 s after the tap or close, which brackets the
        // one-second delay from both sides.
        w.run(0.9f);
        EXPECT_TRUE(w.app().gecisReklamiAcikMi) << (tap ? "tap" : "close");
        w.run(0.2f);
        EXPECT_FALSE(w.app().gecisReklamiAcikMi) << (tap ? "tap" : "close");
        EXPECT_TRUE(w.logs->has(tap ? "didClickInterstitial: Home Screen"
                                    : "didCloseInterstitial: Home Screen"));
        EXPECT_TRUE(w.logs->has("didDismissInterstitial: Home Screen"));
    }
}

TEST(ChartboostManagerTest, HistoryKeepsTheTwentyNewestLinesNewestFirst) {
    AdWorld w;
    w.run(0.5f);
    for (int i = 0; i < 25; ++i)
        w.chartboost->events().didCacheInterstitial.fire("L" + std::to_string(i));
    const auto& h = w.chartboostManager().delegateHistory;
    // Of the 25 lines L0 to L24 the five oldest, L0 to L4, have dropped off the back, along with
    // whatever the start had logged.
    ASSERT_EQ(h.size(), 20u);
    EXPECT_EQ(h.front(), "didCacheInterstitial: L24\n");
    EXPECT_EQ(h.back(), "didCacheInterstitial: L5\n");
}

TEST(ChartboostManagerTest, HandlersFollowTheEnabledState) {
    AdWorld w;
    w.run(0.5f);
    EXPECT_EQ(w.chartboost->events().handlerCount(), 19u);
    EXPECT_TRUE(w.logs->has("Is Initialized: False"));
    EXPECT_TRUE(w.logs->has("didInitialize: True"));
    EXPECT_TRUE(w.logs->has("Current SDK version: " + w.chartboost->getSdkVersion()));
    w.chartboostManager().setEnabled(false);
    EXPECT_EQ(w.chartboost->events().handlerCount(), 0u);
    w.chartboostManager().setEnabled(true);
    // The count is 19 again and not 38, so disabling and enabling leaves no handler attached
    // twice.
    EXPECT_EQ(w.chartboost->events().handlerCount(), 19u);
    w.chartboostManager().showInterstitial = false;
    EXPECT_FALSE(w.chartboost->events().shouldDisplayInterstitial.ask("Home Screen"));
    EXPECT_TRUE(w.logs->has("shouldDisplayInterstitial @Home Screen : False"));
}

}  // namespace
}  // namespace pellora::test
