// The mediation of AppManager through the facade: which network shows, when an interstitial
// request is due, the re-loads after every request, the wait panel, banners and rewards.

#include "tests/ads/ad_fixture.h"

#include "app/WaitPanel.h"

namespace pellora::test {
namespace {

// Plays the part of a scene asking for ads: requests go through the facade or the application
// object, which choose a network from the configured lists. The tests steer that choice by setting
// the lists, by letting a fake network run out of ads, or by dropping an ad already loaded, and
// then look at which network is showing. Nearly all begin with passLaunchAd, because the app-open
// ad at launch would otherwise be mistaken for the one requested. The request counter and the
// lists live in the application object and so carry over from one request to the next.
AdsManager& facade(AdWorld& w) {
    return *w.engine.findWithTag("sceneObj")->getComponent<AdsManager>();
}

// The wait panel is found by position, as the last child of "bodyPanel"; another child added after
// it would be returned instead.
pl::GameObject* waitPanel(AdWorld& w) {
    pl::GameObject* body = w.engine.findAny("bodyPanel");
    return body->child(body->childCount() - 1);
}

TEST(MediationTest, FirstReadyNetworkOfTheListShows) {
    FixtureOptions o;
    o.gecis = {"chart", "admob"};
    o.behaviour.fill = true;
    AdWorld w(o);
    // Set on this network alone and before the first frame, so that not even the request at start
    // is filled.
    w.chartboost->behaviour().fill = false;  // Chartboost never has one
    passLaunchAd(w);
    ASSERT_TRUE(w.runUntil([&] { return w.admobManager().IsLoadedInterstitial(); }));
    ASSERT_FALSE(w.chartboostManager().IsLoadedInterstitial());
    facade(w).GecisReklamGoster();
    w.run(0.1f);
    EXPECT_TRUE(w.admob->fullScreenAdShowing()) << "chart is passed over for admob";
    EXPECT_FALSE(w.chartboost->adShowing());
    EXPECT_TRUE(w.app().gecisReklamiAcikMi);
    EXPECT_EQ(w.app().reklamsayisi, 1);
}

TEST(MediationTest, OnlyEveryNthRequestCanShowAndALostOneStaysLost) {
    FixtureOptions o;
    o.gecis = {"admob"};
    AdWorld w(o);
    passLaunchAd(w);
    w.admob->behaviour().fill = false;
    w.admobManager().fullAdmob.reset();  // nothing loaded at request 0
    // Dropping the ad is not enough: with this flag still set, a load counts as under way and no
    // new one would be sent.
    w.admobManager().initializingInterstitial = false;
    facade(w).GecisReklamGoster();  // request 0: due, nothing ready
    EXPECT_FALSE(w.admob->fullScreenAdShowing());
    w.admob->behaviour().fill = true;
    // The failed load is retried after a delay, hence the generous limit.
    ASSERT_TRUE(w.runUntil([&] { return w.admobManager().IsLoadedInterstitial(); }, 80));
    facade(w).GecisReklamGoster();  // request 1: not due with period 2
    w.run(0.1f);
    // An ad is ready now and still does not show. Requests count from 0 and are due when the
    // number divides by the period, so with period 2 they are 0, 2, 4; request 0 used up its turn
    // although it had nothing to show.
    EXPECT_FALSE(w.admob->fullScreenAdShowing()) << "request 1 is not due";
    facade(w).GecisReklamGoster();  // request 2: due
    w.run(0.1f);
    EXPECT_TRUE(w.admob->fullScreenAdShowing());
    EXPECT_EQ(w.app().reklamsayisi, 3);
}

TEST(MediationTest, PeriodOneMakesEveryRequestDue) {
    FixtureOptions o;
    o.gecis = {"admob"};
    AdWorld w(o);
    // The answer has to be in place before passLaunchAd, which runs the first frame and with it
    // the single configuration fetch.
    w.server.set("/adManager.txt",
                 configFor(kPackage, R"({"firmaGecis":["admob"],"reklamYuzdesi":1})"));
    passLaunchAd(w);
    ASSERT_EQ(w.app().reklamyuzdesi, 1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.runUntil([&] { return w.admobManager().IsLoadedInterstitial(); }));
        facade(w).GecisReklamGoster();
        w.run(0.1f);
        EXPECT_TRUE(w.admob->fullScreenAdShowing()) << "request " << i;
        w.tapClose();
        w.run(1.2f);
    }
}

TEST(MediationTest, EveryRequestShowsTheWaitPanelAndCountsEvenWithAnEmptyList) {
    FixtureOptions o;
    o.gecis = {};
    AdWorld w(o);
    passLaunchAd(w);
    for (int i = 0; i < 3; ++i) {
        // Gives the panel of the previous round time to go, so the check after the request sees a
        // fresh one.
        w.run(1.5f);
        ASSERT_FALSE(waitPanel(w)->activeSelf());
        facade(w).GecisReklamGoster();
        EXPECT_TRUE(waitPanel(w)->activeSelf()) << "request " << i;
        // This step ends 1.1 s after the request and the next at 1.3 s, so the panel's time must
        // run out between the two.
        w.run(1.1f);
        EXPECT_TRUE(waitPanel(w)->activeSelf()) << "still up at 1.1 s";
        w.run(0.2f);
        EXPECT_FALSE(waitPanel(w)->activeSelf()) << "gone at 1.3 s";
    }
    EXPECT_EQ(w.app().reklamsayisi, 3);
    EXPECT_FALSE(w.admob->fullScreenAdShowing());
}

TEST(MediationTest, RequestsReloadEveryNetworkWithoutAnAd) {
    FixtureOptions o;
    o.gecis = {};
    o.odullu = {};
    AdWorld w(o);
    w.chartboost->behaviour().fill = false;  // nothing cached from the start
    passLaunchAd(w);
    // Filling is switched off before the ads are dropped, so a load that happens to go out in
    // between cannot bring one back.
    w.admob->behaviour().fill = false;
    w.admobManager().fullAdmob.reset();
    w.admobManager().initializingInterstitial = false;
    w.admobManager().rewardedAd.reset();
    w.admobManager().initializingRewarded = false;
    w.run(0.5f);
    // The counts are taken after the half second has passed, so that loads still going out from
    // the launch are not put down to the request.
    const int inter = w.admob->loadRequests(pl::AdFormat::Interstitial);
    const int rew = w.admob->loadRequests(pl::AdFormat::Rewarded);
    const int cbInter = w.chartboost->cacheRequests(false);
    const int cbRew = w.chartboost->cacheRequests(true);
    const int feed = w.server.hits("/quelvoAd.txt");

    facade(w).GecisReklamGoster();
    // The AdMob and Chartboost requests are counted at once, but the feed goes over HTTP and its
    // hit shows when the exchange is done.
    w.settleHttp();
    EXPECT_EQ(w.admob->loadRequests(pl::AdFormat::Interstitial), inter + 1);
    EXPECT_EQ(w.chartboost->cacheRequests(false), cbInter + 1);
    EXPECT_EQ(w.server.hits("/quelvoAd.txt"), feed + 1) << "the in-house feed is asked again";

    // Chartboost's rewarded load has been failing since the start and may still be marked as under
    // way, which would swallow the new request.
    w.chartboostManager().initializingRewarded = false;
    facade(w).OdulluReklamGoster();
    EXPECT_EQ(w.admob->loadRequests(pl::AdFormat::Rewarded), rew + 1);
    EXPECT_EQ(w.chartboost->cacheRequests(true), cbRew + 1);
}

TEST(MediationTest, RewardedAdsGrantOneRewardAtCloseThroughEitherNetwork) {
    for (const char* firm : {"admob", "chart"}) {
        FixtureOptions o;
        o.odullu = {firm};
        AdWorld w(o);
        passLaunchAd(w);
        ASSERT_TRUE(w.runUntil([&] {
            return std::string(firm) == "admob" ? w.admobManager().IsLoadedRewarded()
                                                : w.chartboostManager().IsLoadedRewarded();
        })) << firm;
        facade(w).OdulluReklamGoster();
        w.run(1.0f);  // past the reward
        EXPECT_EQ(w.puan()->rewards, 0) << firm << ": nothing before the close";
        w.tapClose();
        w.run(0.2f);
        EXPECT_EQ(w.puan()->rewards, 1) << firm;
        // Time for a late or repeated reward to show up; the count must stay at 1.
        w.run(3);
        EXPECT_EQ(w.puan()->rewards, 1) << firm << ": exactly one";
    }
}

TEST(MediationTest, RewardedAdClosedEarlyGrantsNothing) {
    for (const char* firm : {"admob", "chart"}) {
        FixtureOptions o;
        o.odullu = {firm};
        // The reward would be earned after 5 s, and the ad is closed after half a second.
        o.behaviour.rewardSeconds = 5;
        AdWorld w(o);
        passLaunchAd(w);
        w.run(0.5f);
        facade(w).OdulluReklamGoster();
        w.run(0.5f);
        w.tapClose();
        w.run(1);
        EXPECT_EQ(w.puan()->rewards, 0) << firm;
    }
}

TEST(MediationTest, CodesOutsideTheirKindAreSkipped) {
    FixtureOptions o;
    // "qv" is a known code but has no rewarded ads, "bogus" is unknown, and "Admob" shows that the
    // match is case-sensitive.
    o.odullu = {"qv", "bogus", "Admob"};
    o.banner = {"chart"};
    AdWorld w(o);
    passLaunchAd(w);
    // An AdMob ad is ready, so if nothing shows below it is because of the codes and not for want
    // of an ad.
    ASSERT_TRUE(w.admobManager().IsLoadedRewarded());
    facade(w).OdulluReklamGoster();
    w.run(0.2f);
    EXPECT_FALSE(w.admob->fullScreenAdShowing());
    EXPECT_FALSE(w.chartboost->adShowing());
    // Hides the banner first, so that a later true could come just from the call under test.
    w.admobManager().HideBanner();
    w.app().BannerReklamGoster();
    EXPECT_FALSE(w.admobManager().isBannerShow) << "chart has no banners";
}

TEST(MediationTest, BannerOfTheFirstReadyFirmShowsAndTheOtherHides) {
    FixtureOptions o;
    o.banner = {"qv", "admob"};
    AdWorld w(o);
    serveFeed(w, R"({"bannerImg": ["/pic/1.png"], "bannerUrl": ["https://a.example/1"],
                     "bannerRefreshSecond": [5]})");
    passLaunchAd(w);
    // Both banners must be ready; otherwise the order of the list would not be what decides.
    ASSERT_TRUE(w.admobManager().isBannerLoaded);
    pl::GameObject* picture = w.app().bannerAdsImgObj.get();
    ASSERT_NE(picture, nullptr);

    w.app().BannerReklamGoster();  // qv first: the in-house banner
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_FALSE(w.admobManager().isBannerShow);

    w.app().reklamFirmalariBanner = {"admob", "qv"};
    w.app().BannerReklamGoster();
    EXPECT_TRUE(w.admobManager().isBannerShow);
    EXPECT_FALSE(picture->activeSelf());

    // The argument names the firm whose banner stays. An empty string names none, so both go.
    w.app().BannerReklamGizle("admob");  // hides only the in-house banner
    EXPECT_TRUE(w.admobManager().isBannerShow);
    w.app().BannerReklamGizle("");
    EXPECT_FALSE(w.admobManager().isBannerShow);
    EXPECT_FALSE(picture->activeSelf());
}

TEST(MediationTest, FacadeOfANewScenePointsTheLayoutAtItsPanels) {
    AdWorld w;
    passLaunchAd(w);
    pl::GameObject* oldBody = w.engine.findAny("bodyPanel");
    ASSERT_EQ(w.app().bodypanel.get(), oldBody);
    w.app().reklamsayisi = 7;
    // The new scene is in place after the following run, not on return from this call.
    w.engine.loadScene(0);
    w.run(0.2f);
    pl::GameObject* body = w.engine.findAny("bodyPanel");
    ASSERT_NE(body, nullptr);
    // The old pointer is just compared, never followed, since its object went with the old scene.
    EXPECT_NE(body, oldBody);
    EXPECT_EQ(w.app().bodypanel.get(), body);
    EXPECT_EQ(w.app().bantPanel.get(), w.engine.findWithTag("bantPanel"));
    EXPECT_EQ(w.app().anacanvas.get(), w.engine.findWithTag("anaCanvas"));
    EXPECT_EQ(w.app().reklamsayisi, 7) << "the application object kept its counter";
    // The canvas is found by name among the scene's roots, while "AdsPicture" lies below it and
    // gives null.
    EXPECT_EQ(facade(w).ObjeBul4("AdsCanvas"), w.engine.findAny("AdsCanvas"));
    EXPECT_EQ(facade(w).ObjeBul4("AdsPicture"), nullptr) << "only roots are searched";
}

}  // namespace
}  // namespace pellora::test
