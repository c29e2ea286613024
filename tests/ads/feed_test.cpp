// The in-house ads: the feed and its pictures, banner rotation, the interstitial order, the
// watchdog, links from the feed and the app-open ad taking the screen from the interstitial.

#include "platform/ui/image.h"
#include "tests/ads/ad_fixture.h"

namespace pellora::test {
namespace {

// Runs the in-house ad manager against a local test server and checks it from feed to screen. The
// tests serve a feed member, let the manager read it and its pictures, then show, rotate and close
// banners and interstitials while reading the manager's indices, textures and counters. The
// manager shares the game's time scale and the application's open flag with the other networks, so
// several tests check that both are restored. Links are followed up to the grown-up gate and the
// list of opened addresses.
const char* kTwoBanners = R"({
    "bannerImg": ["/pic/0.png", "/pic/1.png"], "bannerUrl": ["https://a.example/0", "https://a.example/1"],
    "bannerRefreshSecond": [2, 3], "bannerRandom": 0,
    "gecisImg": ["/pic/5.png"], "gecisUrl": ["https://a.example/g"], "gecisRefreshSayisi": [2],
    "gecisRandom": 0})";

// A world whose in-house feed is read; the launch ad is out of the way.
void ready(AdWorld& w, const std::string& member) {
    // The feed has to be on the server before passLaunchAd runs the first frames, since the
    // manager asks for it at start. The last call waits until the feed and its pictures have been
    // handled.
    serveFeed(w, member);
    passLaunchAd(w);
    w.settleHttp();
}

// The texture now on the banner object, or null when there is no such object or it has no picture.
// Comparing it with AdBannerTextures shows that the screen really changed and not just the index.
pl::Texture* shownBanner(AdWorld& w) {
    pl::GameObject* o = w.app().bannerAdsImgObj.get();
    return o ? o->getComponent<pl::RawImage>()->texture.get() : nullptr;
}

TEST(QuelvoFeedTest, StartUpAsksForTheFeedFourTimesAndEveryPictureTwice) {
    AdWorld w;
    serveFeed(w, kTwoBanners);
    w.run(0.05f);
    w.settleHttp();
    // Banner and interstitial pictures are each fetched twice, which matches two feed reads for
    // each of the two kinds.
    EXPECT_EQ(w.server.hits("/quelvoAd.txt"), 4);
    EXPECT_EQ(w.server.hits("/pic/0.png"), 2);
    EXPECT_EQ(w.server.hits("/pic/1.png"), 2);
    EXPECT_EQ(w.server.hits("/pic/5.png"), 2);
    QuelvoAdManager& q = w.quelvo();
    EXPECT_TRUE(q.isBannerLoaded);
    EXPECT_TRUE(q.isGecisLoaded);
    ASSERT_EQ(q.AdBannerTextures.size(), 2u);
    ASSERT_NE(q.AdBannerTextures[0], nullptr);
    EXPECT_EQ(q.AdBannerTextures[0]->width(), 4);
    EXPECT_EQ(q.bannerRefreshSecond, (std::vector<int>{2, 3}));
    // Long enough for two rounds of the ten-second watchdog, had it still found something to load.
    w.run(25, 0.5f);
    EXPECT_EQ(w.server.hits("/quelvoAd.txt"), 4) << "a loaded kind is never fetched again";
}

// An ad picture's pixels go once the GPU holds them; a renderer that lost them with its context
// gets the same picture again, decoded from the kept file.
TEST(QuelvoFeedTest, ADroppedPictureIsDecodedAgainTheSame) {
    AdWorld w;
    ready(w, kTwoBanners);
    QuelvoAdManager& q = w.quelvo();
    for (const auto& t : {q.AdBannerTextures[0], q.AdGecisTextures[0]}) {
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->gpuOnly());
        // Taken as a copy, because the texture gives up its own pixels at pixelsUploaded and the
        // comparison below needs the original.
        const pl::Picture first = t->picture();
        ASSERT_TRUE(first.valid());
        t->pixelsUploaded();
        ASSERT_FALSE(t->hasPixels());
        const pl::Picture& again = t->pixelsForUpload();
        EXPECT_EQ(again.width, first.width);
        EXPECT_EQ(again.channels, first.channels);
        EXPECT_EQ(again.pixels, first.pixels);
    }
}

TEST(QuelvoFeedTest, BannerStaysItsSecondsThenTheRotationAddsOne) {
    AdWorld w;
    ready(w, kTwoBanners);
    QuelvoAdManager& q = w.quelvo();
    q.ShowBanner();
    const double t0 = w.engine.time().time();
    // Runs on to s seconds after the showing, not s seconds further, and returns the index at that
    // moment. Time cannot go back, so the calls must come in rising order.
    auto at = [&](double s) {
        w.runUntil([&] { return w.engine.time().time() - t0 >= s; }, 60, 0.01f);
        return q.aktifBannerIndex;
    };
    EXPECT_EQ(at(1.9), 0);
    EXPECT_EQ(at(2.15), 1) << "banner 0 stays 2 s";
    EXPECT_EQ(shownBanner(w), q.AdBannerTextures[1].get());
    EXPECT_EQ(at(5.9), 1);
    // Banner 0 leaves at about 2 s and banner 1 stays 4 s, so the change back falls near 6 s:
    // still 1 at 5.9, and 0 at 6.2.
    EXPECT_EQ(at(6.2), 0) << "banner 1 stays 3 + 1 s";
}

TEST(QuelvoFeedTest, ShowingTheBannerAgainKeepsOneTicker) {
    AdWorld w;
    ready(w, kTwoBanners);
    QuelvoAdManager& q = w.quelvo();
    for (int i = 0; i < 3; ++i) {
        q.ShowBanner();
        w.run(0.02f);
    }
    EXPECT_EQ(q.bannerTickerCount(), 1);
    const double t0 = w.engine.time().time();
    w.runUntil([&] { return w.engine.time().time() - t0 >= 1.8; }, 10, 0.01f);
    // Three tickers counting together would use up the 2 seconds in well under one, and the index
    // would have moved before this check.
    EXPECT_EQ(q.aktifBannerIndex, 0) << "three showings do not make the banners rotate faster";
    w.runUntil([&] { return w.engine.time().time() - t0 >= 2.2; }, 10, 0.01f);
    EXPECT_EQ(q.aktifBannerIndex, 1);
    EXPECT_EQ(q.bannerTickerCount(), 1);
}

// Builds a feed with the given number of pictures and returns the index picked at each showing.
// The two strings open their bracket here, and the literals further down close it. Each
// interstitial is closed before the next is asked for, so every entry is a separate showing.
std::vector<int> interstitialOrder(const std::string& refresh, int images, int showings) {
    std::string img = "[", urls = "[";
    for (int i = 0; i < images; ++i) {
        img += std::string(i ? "," : "") + "\"/pic/" + std::to_string(i) + ".png\"";
        urls += std::string(i ? "," : "") + "\"https://a.example/" + std::to_string(i) + "\"";
    }
    AdWorld w;
    ready(w, R"({"gecisImg": )" + img + R"(], "gecisUrl": )" + urls +
                 R"(], "gecisRefreshSayisi": )" + refresh + R"(, "gecisRandom": 0})");
    std::vector<int> order;
    for (int i = 0; i < showings; ++i) {
        w.quelvo().ShowInterstitial();
        order.push_back(w.quelvo().aktifGecisIndex);
        w.quelvo().CloseInterstitial();
    }
    return order;
}

TEST(QuelvoFeedTest, InterstitialsComeInTheirTurn) {
    // A refresh of 3 keeps picture 0 for three showings before picture 1 gets its single one. With
    // zeros picture 0 has no turn left at the very first showing, so the order begins with 1. A
    // lone picture follows itself.
    EXPECT_EQ(interstitialOrder("[3, 1]", 2, 8), (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(interstitialOrder("[0, 0]", 2, 4), (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(interstitialOrder("[2]", 1, 3), (std::vector<int>{0, 0, 0}));
}

TEST(QuelvoFeedTest, TheInterstitialPausesTheGameUntilClosed) {
    FixtureOptions o;
    o.gecis = {"qv"};
    AdWorld w(o);
    ready(w, kTwoBanners);
    pl::GameObject* ads = w.engine.findAny("AdsCanvas");
    ASSERT_FALSE(ads->activeSelf());
    // Goes through the facade and not straight to the manager, so the application's open flag is
    // set and cleared along with the pause.
    w.engine.findWithTag("sceneObj")->getComponent<AdsManager>()->GecisReklamGoster();
    EXPECT_TRUE(ads->activeSelf());
    EXPECT_TRUE(w.quelvo().IsInterstitialOpen());
    EXPECT_EQ(w.engine.time().timeScale(), 0);
    EXPECT_TRUE(w.app().gecisReklamiAcikMi);
    // The picture sits two levels below the canvas, so a change to that hierarchy breaks this
    // lookup.
    pl::RawImage* raw = ads->child(0)->child(0)->getComponent<pl::RawImage>();
    EXPECT_EQ(raw->texture, w.quelvo().AdGecisTextures[0]);
    w.engine.findWithTag("sceneObj")->getComponent<AdsManager>()->GecisReklamKapat();
    EXPECT_FALSE(ads->activeSelf());
    EXPECT_EQ(w.engine.time().timeScale(), 1);
    EXPECT_FALSE(w.app().gecisReklamiAcikMi);
}

TEST(QuelvoFeedTest, AnInterstitialThatGoesWithItsSceneLetsTheGameGoOn) {
    FixtureOptions o;
    o.gecis = {"qv"};
    AdWorld w(o);
    ready(w, kTwoBanners);
    pl::GameObject* ads = w.engine.findAny("AdsCanvas");
    w.engine.findWithTag("sceneObj")->getComponent<AdsManager>()->GecisReklamGoster();
    ASSERT_EQ(w.engine.time().timeScale(), 0);
    w.run(0.2f);
    EXPECT_EQ(w.engine.time().timeScale(), 0) << "still up: the game stays paused";
    // Nobody calls CloseInterstitial here. The time scale is global and outlives the scene, so
    // without a check for the vanished canvas the next scene would start frozen.
    w.engine.destroy(*ads);  // as a reload of the scene does
    w.run(0.2f);
    EXPECT_EQ(w.engine.time().timeScale(), 1);
    EXPECT_FALSE(w.app().gecisReklamiAcikMi);
}

TEST(QuelvoFeedTest, PicturesThatFailLeaveEmptySlotsAndTheAdsStillWork) {
    AdWorld w;
    w.server.set("/bad.png", "this is no picture");
    ready(w, R"({"gecisImg": ["/pic/1.png", "/missing.png", "/bad.png"],
                 "gecisUrl": ["https://a.example/0", "https://a.example/1", "https://a.example/2"],
                 "gecisRefreshSayisi": [1, 1, 1]})");
    QuelvoAdManager& q = w.quelvo();
    // Failed pictures keep their place as null entries. Removing them would shift the later
    // indices and pair pictures with the wrong links. One entry fails because the server does not
    // have it, the other because its bytes do not decode.
    ASSERT_EQ(q.AdGecisTextures.size(), 3u);
    EXPECT_NE(q.AdGecisTextures[0], nullptr);
    EXPECT_EQ(q.AdGecisTextures[1], nullptr);
    EXPECT_EQ(q.AdGecisTextures[2], nullptr);
    q.ShowInterstitial();
    EXPECT_EQ(q.aktifGecisIndex, 0);
    pl::RawImage* raw = w.engine.findAny("AdsPicture")->getComponent<pl::RawImage>();
    EXPECT_EQ(raw->texture, q.AdGecisTextures[0]);
    q.CloseInterstitial();
    q.ShowInterstitial();  // moves on to 1, whose picture failed
    EXPECT_EQ(q.aktifGecisIndex, 1);
    // The old texture has to be taken off as well, or picture 0 would stay up while a tap opened
    // the link of ad 1.
    EXPECT_EQ(raw->texture, nullptr) << "shown without a picture";
    EXPECT_TRUE(q.IsInterstitialOpen());
    q.OpenGecisUrl();
    EXPECT_TRUE(answerGate(w));
    EXPECT_EQ(w.links->opened(), (std::vector<std::string>{"https://a.example/1"}));
    q.CloseInterstitial();
}

TEST(QuelvoFeedTest, WatchdogFetchesEveryTenSecondsOfGameTimeUntilLoaded) {
    AdWorld w;
    // The feed arrives but has no member for this package, so neither kind counts as loaded and
    // the watchdog keeps working.
    w.server.set("/quelvoAd.txt", configFor("com.other", kTwoBanners));
    w.run(0.05f);
    w.settleHttp();
    EXPECT_EQ(w.server.hits("/quelvoAd.txt"), 4);
    w.run(10, 0.1f);
    w.settleHttp();
    // One watchdog round adds two requests, one for each kind still waiting.
    EXPECT_EQ(w.server.hits("/quelvoAd.txt"), 6);
    w.quelvo().OyunPauseEt();
    // At normal speed 25 s would hold two more rounds; with the time scale at 0 the watchdog's
    // clock stands still.
    w.run(25, 0.1f);
    w.settleHttp();
    EXPECT_EQ(w.server.hits("/quelvoAd.txt"), 6) << "no watchdog fetch while the game is paused";
    w.quelvo().OyunPlayEt();
    serveFeed(w, kTwoBanners);
    w.run(10, 0.1f);
    w.settleHttp();
    // The total is read once loading has succeeded and serves as the new baseline, so the test
    // does not depend on how many requests the success took.
    const int hits = w.server.hits("/quelvoAd.txt");
    EXPECT_TRUE(w.quelvo().isBannerLoaded);
    w.run(30, 0.1f);
    w.settleHttp();
    EXPECT_EQ(w.server.hits("/quelvoAd.txt"), hits) << "fetched no more once loaded";
}

TEST(QuelvoFeedTest, OnlyWebAndStoreLinksOpen) {
    AdWorld w;
    ready(w,
          R"J({"bannerImg": ["/pic/0.png", "/pic/1.png", "/pic/2.png", "/pic/3.png", "/pic/4.png"],
                 "bannerUrl": ["javascript:alert(1)", "file:///etc/passwd", "https://ok.example/x",
                               "market://details?id=com.a.b", "http://ok.example/$(reboot)"],
                 "bannerRefreshSecond": [9, 9, 9, 9, 9]})J");
    QuelvoAdManager& q = w.quelvo();
    for (int i = 0; i < 5; ++i) {
        // The index is set by hand so that each link is tried without waiting for the rotation.
        q.aktifBannerIndex = i;
        // Being http is not enough: link 4 is refused for the characters in its address. Links 2
        // and 3, one web and one store address, get through.
        q.OpenBannerUrl();
        // A refused link never asks a grown-up; an allowed one waits for the gate.
        EXPECT_EQ(answerGate(w), i == 2 || i == 3) << i;
    }
    EXPECT_EQ(w.links->opened(),
              (std::vector<std::string>{"https://ok.example/x", "market://details?id=com.a.b"}));
    EXPECT_TRUE(w.logs->contains("qv: link ignored"));
}

TEST(QuelvoFeedTest, ShortListsAndShortenedListsNeverReadOutside) {
    AdWorld w;
    ready(w, R"({"bannerImg": ["/pic/0.png", "/pic/1.png", "/pic/2.png"],
                 "bannerUrl": ["https://a.example/0"],
                 "gecisImg": ["/pic/3.png", "/pic/4.png"], "gecisUrl": [],
                 "gecisRefreshSayisi": [1]})");
    QuelvoAdManager& q = w.quelvo();
    // The lists are brought to the length of the picture list, so one index is valid in all of
    // them: the two absent links become empty strings.
    ASSERT_EQ(q.AdBannerUrls.size(), 3u);
    EXPECT_EQ(q.AdBannerUrls[1], "");
    EXPECT_EQ(q.bannerRefreshSecond, (std::vector<int>{0, 0, 0})) << "a missing refresh is 0";
    q.ShowBanner();
    w.run(3.5f);  // a 0-second banner moves on at every tick
    // Set after the run, because the rotation has moved the index to some other banner by then.
    q.aktifBannerIndex = 1;
    q.OpenBannerUrl();
    EXPECT_TRUE(w.links->opened().empty()) << "a missing link opens nothing";

    q.aktifGecisIndex = 7;  // as if a later fetch had shortened the list
    q.gecisReklamSayisi = 0;
    q.ShowInterstitial();
    // Just the range is checked, since either picture is a fair choice. Both have an empty link,
    // so the next call opens nothing whichever was picked.
    EXPECT_GE(q.aktifGecisIndex, 0);
    EXPECT_LT(q.aktifGecisIndex, 2);
    q.OpenGecisUrl();
    EXPECT_TRUE(w.links->opened().empty());
    q.CloseInterstitial();
    q.aktifBannerIndex = 40;
    // Stepping on from 40 must land inside the three banners, not at 41.
    q.SonrakiBannereGec();
    EXPECT_LT(q.aktifBannerIndex, 3);
}

TEST(QuelvoFeedTest, AnAppOpenAdOverTheInterstitialUnfreezesTheGame) {
    AdWorld w;
    ready(w, kTwoBanners);
    // The launch ad has been used up by now, so the next app-open ad needs time to load.
    ASSERT_TRUE(w.runUntil([&] { return w.admobManager().IsAppOpenAdAvailable(); }, 3));
    w.quelvo().ShowInterstitial();
    ASSERT_TRUE(w.quelvo().IsInterstitialOpen());
    ASSERT_EQ(w.engine.time().timeScale(), 0);
    // Another network's close cleared the open flag while the in-house one was up.
    w.app().gecisReklamiAcikMi = false;
    w.admobManager().ShowAppOpenAd();
    // With the open flag already false, the manager has to go by its own state when it closes and
    // restores the time scale; relying on the flag would leave the scale at 0.
    EXPECT_FALSE(w.quelvo().IsInterstitialOpen()) << "\"AdsCanvas\" was hidden";
    EXPECT_FALSE(w.app().gecisReklamiAcikMi);
    EXPECT_EQ(w.engine.time().timeScale(), 1) << "the game is not left frozen";
    w.run(0.1f);
    EXPECT_TRUE(w.admob->fullScreenAdShowing());
}

}  // namespace
}  // namespace pellora::test
