// The in-house interstitial on the headless player against a real HTTP server on 127.0.0.1 that
// answers slowly, as a phone's network does. The configuration puts the in-house ads first; it,
// the feed and the feed's pictures come from the server. Six seconds after the start the
// scenario asks for an interstitial, which must be the in-house one: the downloads take real
// time, and headless frames must not outrun them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "player/options.h"
#include "player/player_app.h"
#include "tests/ads/ad_server.h"

namespace pellora {
namespace {

const char* kConfig = R"({
  "com.pellora.animals3d": {
    "firmaBanner": ["qv", "admob"],
    "firmaGecis": ["qv", "admob", "chart"],
    "firmaOdullu": ["admob", "chart"],
    "reklamYuzdesi": 2
  }
})";

const char* kFeed = R"({
  "com.pellora.animals3d": {
    "bannerImg": ["banner.png"],
    "bannerUrl": ["https://example.com/apps/banner"],
    "bannerRefreshSecond": [8],
    "bannerRandom": 0,
    "gecisImg": ["gecis_one.png", "gecis_two.png"],
    "gecisUrl": ["https://example.com/apps/one", "https://example.com/apps/two"],
    "gecisRefreshSayisi": [2, 1],
    "gecisRandom": 0
  }
})";

const char* kScenario =
    R"(# The in-house interstitial is asked for once its downloads have had six seconds.
wait 6
call #sceneObj AdsManager.GecisReklamGoster
wait 0.2
expect-active AdsCanvas true
quit
)";

TEST(PlayerAds, TheInHouseInterstitialIsReadyAfterSixSecondsOfSlowDownloads) {
    test::AdServer server;
    server.set("/adManager.txt", kConfig);
    server.set("/quelvoAd.txt", kFeed);
    server.set("/banner.png", test::pngBytes(64, 10, 20, 120, 200));
    server.set("/gecis_one.png", test::pngBytes(54, 117, 240, 160, 30));
    server.set("/gecis_two.png", test::pngBytes(54, 117, 30, 200, 90));
    // Each answer takes most of a second: configuration, feed and picture one after the other
    // take longer in real time than a run of 360 frames takes flat out.
    server.setAnswerDelay(std::chrono::milliseconds(900));

    const auto dir = std::filesystem::path(::testing::TempDir()) / "player_ads_slow_server";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "interstitial.scn").string();
    std::ofstream(script) << kScenario;

    Options o;
    o.headless = true;
    o.script = script;
    o.dataDir = (dir / "run").string();
    o.sets = {"adConfigHost=" + server.base(), "adFeedHost=" + server.base()};
    EXPECT_EQ(runPlayer(o), 0) << "see the log above for the failed line";
    EXPECT_EQ(server.hits("/adManager.txt"), 1);
    EXPECT_GE(server.hits("/quelvoAd.txt"), 1);
    EXPECT_GE(server.hits("/gecis_one.png"), 1);
}

}  // namespace
}  // namespace pellora
