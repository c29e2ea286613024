// The AdMob adapter: retry delays, app-open ads at launch and on returns to the foreground,
// the banner band, released ad objects and the object search.

#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/ads/ad_fixture.h"

namespace pellora::test {
namespace {

// Game times at which the count read by `count` went up.
std::vector<double> loadTimes(AdWorld& w, const std::function<int()>& count, int wanted,
                              float maxSeconds) {
    // Starts from the current count, so loads requested before the call are not recorded. The
    // count is sampled once per 0.02 s frame, which limits the precision, and a rise of two within
    // one frame gives a single entry.
    std::vector<double> times;
    int last = count();
    w.runUntil(
        [&] {
            const int now = count();
            if (now != last) {
                times.push_back(w.engine.time().time());
                last = now;
            }
            return static_cast<int>(times.size()) >= wanted;
        },
        maxSeconds, 0.02f);
    return times;
}

void expectDelays(const std::vector<double>& times, const std::vector<float>& delays,
                  float loadSeconds, const char* what) {
    // N delays lie between N + 1 loads. A retry delay runs from the failed answer, not from the
    // request, so each gap also holds the load time: a 2 s delay with 0.1 s loads gives 2.1 s. The
    // tolerance of 0.08 s is four sampling frames.
    ASSERT_EQ(times.size(), delays.size() + 1) << what;
    for (std::size_t i = 0; i < delays.size(); ++i)
        EXPECT_NEAR(times[i + 1] - times[i], delays[i] + loadSeconds, 0.08)
            << what << " retry " << i;
}

TEST(AdmobManagerTest, FailedLoadsRetryAfterGrowingDelays) {
    FixtureOptions o;
    o.behaviour.fill = false;
    AdWorld w(o);
    // The delay doubles up to 64 s and then stays there. The seven delays add up to 190 s, plus
    // 0.7 s of loading, which fits the 260 s limit below.
    const std::vector<float> delays{2, 4, 8, 16, 32, 64, 64};
    std::vector<double> inter, rew;
    // Both formats are sampled in the same run, as their retries overlap in time. Starting at 0
    // means that a load requested before the first check is still recorded.
    int lastInter = 0, lastRew = 0;
    w.runUntil(
        [&] {
            const int i = w.admob->loadRequests(pl::AdFormat::Interstitial);
            const int r = w.admob->loadRequests(pl::AdFormat::Rewarded);
            if (i != lastInter) inter.push_back(w.engine.time().time());
            if (r != lastRew) rew.push_back(w.engine.time().time());
            lastInter = i;
            lastRew = r;
            return inter.size() >= 8 && rew.size() >= 8;
        },
        260, 0.02f);
    expectDelays(inter, delays, 0.1f, "interstitial");
    expectDelays(rew, delays, 0.1f, "rewarded");
    // Seven failures have been answered by the time the eighth request goes out.
    EXPECT_EQ(w.admobManager().interstitialRetryAttempt, 7);
    EXPECT_TRUE(
        w.logs->has("xxx Admob geçiş reklamı yükleme başarısız oldu:  Deneme sayısı:(7) -- "));
    EXPECT_TRUE(w.logs->contains("xxx Admob Ödüllü Reklam Yükleme Başarısız Oldu 0.02"));
}

TEST(AdmobManagerTest, ASuccessfulLoadStartsTheDelaysAgain) {
    FixtureOptions o;
    // Three loads fail and the fourth is filled, so the four request times below enclose the
    // delays 2, 4 and 8.
    o.behaviour.failuresInARow = 3;
    o.gecis = {"admob"};
    AdWorld w(o);
    auto count = [&] { return w.admob->loadRequests(pl::AdFormat::Interstitial); };
    expectDelays(loadTimes(w, count, 4, 30), {2, 4, 8}, 0.1f, "until the fill");
    ASSERT_TRUE(w.runUntil([&] { return w.admobManager().IsLoadedInterstitial(); }));
    EXPECT_EQ(w.admobManager().interstitialRetryAttempt, 0);
    // The launch ad may or may not be up by now, and tapClose fails the test when no ad is shown.
    if (w.admob->fullScreenAdShowing()) w.tapClose();  // the launch ad
    w.run(1.5f);
    w.admobManager().ShowInterstitial();  // opening loads the next one, which fails
    const double opened = w.engine.time().time();
    // Counting begins after ShowInterstitial has returned, so the next load has to be requested in
    // a later frame to appear as times[0].
    auto times = loadTimes(w, count, 2, 10);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0] - opened, 0.0, 0.1) << "the next load starts at the opening";
    // 2 s of delay and 0.1 s of loading. Had the fill not reset the attempts, the series 2, 4, 8
    // would go on with 16 s.
    EXPECT_NEAR(times[1] - times[0], 2.1, 0.08) << "the first failure after a fill waits 2 s";
}

TEST(AdmobManagerTest, LaunchAppOpenAdHidesTheLoadingCanvasWhenDismissed) {
    AdWorld w;
    pl::GameObject* loading = w.app().acilisLoadingCanvas.get();
    ASSERT_NE(loading, nullptr);
    // At launch no ad is loaded yet, as the second log line below shows, so the ad appears once
    // its load has answered. The loading canvas has to stay up until the ad is dismissed, not just
    // until it opens.
    ASSERT_TRUE(w.runUntil([&] { return w.admobManager().isShowingAppOpenAd; }, 5));
    EXPECT_TRUE(w.logs->has("xxx Foreground"));
    EXPECT_TRUE(w.logs->has("xxx -- AcilisReklamGoster !admbM.IsLoadedAcilis "));
    EXPECT_TRUE(loading->activeSelf());
    w.run(0.1f);
    EXPECT_TRUE(w.logs->has("xxx Uygulama Açılış Reklamı Açıldı"));
    w.tapClose();
    w.run(0.1f);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(w.admobManager().isShowingAppOpenAd);
    EXPECT_TRUE(w.logs->has("xxx isShowingAppOpenAd=False"));
    ASSERT_TRUE(w.runUntil([&] { return w.admobManager().IsAppOpenAdAvailable(); }, 2))
        << "a fresh ad is loaded for the next foreground";
}

TEST(AdmobManagerTest, ForegroundShowsTheLoadedAdAndExpiresItAfterFourHours) {
    AdWorld w;
    passLaunchAd(w);
    ASSERT_TRUE(w.runUntil([&] { return w.admobManager().IsAppOpenAdAvailable(); }, 2));
    // Taken once an ad is ready, so that a load made on the return to the foreground would show up
    // as a higher count.
    const int loads = w.admob->loadRequests(pl::AdFormat::AppOpen);

    // The frames between pausing and resuming let the background state be handled before the
    // foreground one.
    w.engine.setApplicationPaused(true);
    w.run(0.1f);
    w.engine.setApplicationPaused(false);
    ASSERT_TRUE(w.runUntil([&] { return w.admob->fullScreenAdShowing(); }, 1));
    EXPECT_EQ(w.admob->loadRequests(pl::AdFormat::AppOpen), loads) << "shown without a load";
    EXPECT_TRUE(w.logs->has("xxx OnAppStateChanged - state=Background"));
    EXPECT_TRUE(w.logs->has("xxx -- AcilisReklamGoster  admbM.IsLoadedAcilis"));
    w.tapClose();
    ASSERT_TRUE(w.runUntil([&] { return w.admobManager().IsAppOpenAdAvailable(); }, 2));

    // Expiry follows the device clock, not game time: no frame runs between this step and the
    // check. Exactly four hours already counts as expired.
    w.clock->advance(std::chrono::hours(4));
    EXPECT_FALSE(w.admobManager().IsAppOpenAdAvailable()) << "4 hours old: expired";
    const int before = w.admob->loadRequests(pl::AdFormat::AppOpen);
    w.engine.setApplicationPaused(true);
    w.run(0.1f);
    w.engine.setApplicationPaused(false);
    // The expired ad cannot be shown, so this wait includes the 0.1 s load of its replacement.
    ASSERT_TRUE(w.runUntil([&] { return w.admob->fullScreenAdShowing(); }, 2));
    EXPECT_EQ(w.admob->loadRequests(pl::AdFormat::AppOpen), before + 1) << "a fresh one";
}

TEST(AdmobManagerTest, ForegroundWhileAnAppOpenAdShowsOnlyLogs) {
    AdWorld w;
    ASSERT_TRUE(w.runUntil([&] { return w.admob->fullScreenAdShowing(); }, 5));
    const int loads = w.admob->loadRequests(pl::AdFormat::AppOpen);
    // The launch itself logs "xxx Foreground", so the log is emptied before checking that the line
    // is absent.
    w.logs->clear();
    w.app().OnAppStateChanged(pl::AppState::Foreground);
    w.run(0.5f);
    EXPECT_TRUE(w.logs->has("xxx OnAppStateChanged - isShowingAppOpenAd=True"));
    EXPECT_FALSE(w.logs->has("xxx Foreground"));
    EXPECT_EQ(w.admob->loadRequests(pl::AdFormat::AppOpen), loads);
}

TEST(AdmobManagerTest, NoAppOpenAdForOneSecondAfterAnInterstitialCloses) {
    FixtureOptions o;
    o.gecis = {"admob"};
    AdWorld w(o);
    passLaunchAd(w);
    // The app-open ad has to be ready too; otherwise the check within the second would pass merely
    // because there was nothing to show.
    ASSERT_TRUE(w.runUntil([&] {
        return w.admobManager().IsLoadedInterstitial() && w.admobManager().IsAppOpenAdAvailable();
    }));
    w.admobManager().ShowInterstitial();
    w.run(0.1f);
    ASSERT_TRUE(w.app().gecisReklamiAcikMi);
    w.tapClose();
    w.run(0.5f);
    w.admobManager().ShowAppOpenAd();
    w.run(0.1f);
    EXPECT_FALSE(w.admob->fullScreenAdShowing()) << "blocked within the second";
    // 0.5 + 0.1 + 0.6 = 1.2 s after the close, past the one-second block. The flag that marks an
    // open interstitial is cleared by then as well.
    w.run(0.6f);
    EXPECT_FALSE(w.app().gecisReklamiAcikMi);
    w.admobManager().ShowAppOpenAd();
    w.run(0.1f);
    EXPECT_TRUE(w.admob->fullScreenAdShowing());
}

TEST(AdmobManagerTest, AnAdThatFailsToPresentLeavesTheWayOpen) {
    AdWorld w;
    // Set before the first frame runs, so that the launch ad is the one that fails to present.
    w.admob->behaviour().failShows = true;
    pl::GameObject* loading = w.app().acilisLoadingCanvas.get();
    ASSERT_TRUE(w.runUntil(
        [&] {
            return w.logs->contains(
                "xxx  load olan Uygulama Açılış Reklamı Gösterilemedi (reason: ");
        },
        5));
    w.run(0.1f);
    // A failed show has to undo the same state as a dismissal. A flag left set would block later
    // app-open ads, and the loading canvas would stay over the app.
    EXPECT_FALSE(w.admobManager().isShowingAppOpenAd);
    EXPECT_FALSE(loading->activeSelf());
    w.admob->behaviour().failShows = false;
    ASSERT_TRUE(w.runUntil([&] { return w.admobManager().IsAppOpenAdAvailable(); }, 2));
    w.app().AcilisReklamGoster();
    w.run(0.1f);
    EXPECT_TRUE(w.admob->fullScreenAdShowing());
}

TEST(AdmobManagerTest, BannerBandFigures) {
    AdWorld w;
    w.engine.screen().width = 1080;
    w.engine.screen().height = 1920;
    pl::Canvas* canvas = w.app().anacanvas->getComponent<pl::Canvas>();
    // One canvas unit is then one screen pixel, so the band's height can be worked out directly
    // from the banner's pixels.
    canvas->scaleMode = pl::Canvas::ScaleMode::ConstantPixelSize;  // 1920 units high
    w.logs->clear();
    w.app().BantAyarla(50);
    EXPECT_TRUE(w.logs->has("ScreenHeight1920"));
    EXPECT_TRUE(w.logs->has("BannerPixel110")) << "below the 110-pixel floor";
    EXPECT_TRUE(w.logs->has("boy148.4"));
    // The banner's share of the screen plus a margin of 2 percent, in canvas units: 110 + 0.02 *
    // 1920 = 148.4. The body's top edge moves down by as much as the band is high. The 300-pixel
    // banner below is over the floor and gives 338.4.
    const float boy = 1920 * (110.0f / 1920 + 0.02f);
    EXPECT_NEAR(w.app().bodypanel->getComponent<pl::RectTransform>()->offsetMax().y, -boy, 1e-3);
    EXPECT_NEAR(w.app().bantPanel->getComponent<pl::RectTransform>()->sizeDelta().y, boy, 1e-3);
    w.app().BantAyarla(300);
    EXPECT_NEAR(w.app().bantPanel->getComponent<pl::RectTransform>()->sizeDelta().y,
                1920 * (300.0f / 1920 + 0.02f), 1e-3);
}

TEST(AdmobManagerTest, FirstBannerHidesItselfAndRefreshesLayTheBandOutAgain) {
    FixtureOptions o;
    o.behaviour.bannerRefreshSeconds = 5;
    AdWorld w(o);
    ASSERT_TRUE(w.runUntil([&] { return w.admobManager().isBannerLoaded; }, 5));
    // The first banner loads without staying on screen, yet its band is laid out once, with the
    // 162 pixels the ad reports.
    EXPECT_FALSE(w.admobManager().isBannerShow);
    EXPECT_TRUE(w.admobManager().ilkBannerAcildiMi);
    EXPECT_TRUE(w.logs->has("xxx Ad Height: 162, width: 1080"));
    EXPECT_EQ(w.logs->count("BannerPixel162"), 1);
    w.admobManager().ShowBanner();
    EXPECT_TRUE(w.admobManager().isBannerShow);
    // Long enough for one refresh at 5 s but not for a second, hence exactly two layouts. The
    // banner is shown beforehand to prove that a refresh, unlike the first load, does not hide it.
    w.run(5.5f);
    EXPECT_EQ(w.logs->count("BannerPixel162"), 2) << "the refresh lays the band out again";
    EXPECT_TRUE(w.admobManager().isBannerShow) << "a refresh keeps the banner up";
}

TEST(AdmobManagerTest, ReplacedAdObjectsAreReleased) {
    FixtureOptions o;
    o.gecis = {"admob"};
    AdWorld w(o);
    passLaunchAd(w);
    // Each round uses up one interstitial and one rewarded ad, so keeping the replaced objects
    // would leave at least twelve alive after six rounds.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(w.runUntil([&] { return w.admobManager().IsLoadedInterstitial(); }));
        w.admobManager().ShowInterstitial();
        w.run(0.2f);
        w.tapClose();
        w.run(1.2f);
        ASSERT_TRUE(w.runUntil([&] { return w.admobManager().IsLoadedRewarded(); }));
        w.admobManager().ShowRewardedAd();
        // 0.2 s is short of the fixture's rewardSeconds of 0.5, so the ad is closed before it
        // grants anything.
        w.run(0.2f);
        w.tapClose();
        w.run(0.3f);
    }
    // One app-open ad, one banner, one interstitial and one rewarded ad.
    EXPECT_LE(w.admob->liveAdObjects(), 4);
    EXPECT_EQ(w.puan()->rewards, 0) << "closed before the reward each time";
}

TEST(AdmobManagerTest, ObjeBulFindsNestedAndHiddenObjectsDepthFirst) {
    AdWorld w;
    pl::GameObject& root = w.engine.createObject("Root");
    pl::GameObject& a = w.engine.createObject("A", &root);
    pl::GameObject& b = w.engine.createObject("B", &a);
    pl::GameObject& deep = w.engine.createObject("Deep", &b);
    w.engine.createObject("Deep", &root);  // later in depth-first order
    // Hides B and the first "Deep" along with A, so the search has to go through inactive objects.
    // That "Deep" lies three levels down and the other one directly under Root, so a breadth-first
    // search would return the wrong one.
    a.setActive(false);
    EXPECT_EQ(w.admobManager().ObjeBul("Deep"), &deep);
    EXPECT_EQ(w.admobManager().ObjeBul("AdsCanvas"), w.engine.findAny("AdsCanvas"));
    EXPECT_EQ(w.admobManager().ObjeBul("Nothing"), nullptr);
    EXPECT_EQ(w.admobManager().ObjeBul2("B", &root), &b);
}

TEST(AdmobManagerTest, StartUpConfiguresTheSdk) {
    AdWorld w;
    w.run(0.5f);
    const auto& devices = w.admob->requestConfiguration().testDeviceIds;
    // The settings list holds two repeated ids, so 13 also shows that repeats are passed on.
    ASSERT_EQ(devices.size(), 13u) << "the simulator and twelve devices";
    EXPECT_EQ(devices.front(), "SIMULATOR");
    EXPECT_TRUE(w.admob->iOSAppPauseOnBackground());
    EXPECT_EQ(w.admob->lastRequest().extras.at("max_ad_content_rating"), "G");
}

}  // namespace
}  // namespace pellora::test
