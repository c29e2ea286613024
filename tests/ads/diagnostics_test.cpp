// The in-house ads' two companions: the listener that reports the banner's showing and hiding,
// and the diagnostic that reads the local ad list file.

#include <filesystem>
#include <fstream>

#include "ads/QuelvoEventListener.h"
#include "ads/TestJson.h"
#include "tests/ads/ad_fixture.h"

namespace pellora::test {
namespace {

// Checks two small helpers by the lines they log. The listener is exercised through the in-house
// manager: a feed is served and read, the banner is hidden to get a known state, and the log is
// cleared so that the lines found belong to this one showing and hiding. The JSON diagnostic runs
// in a bare engine for a single frame, inside a temporary working directory that the fixture sets
// up and removes.
TEST(QuelvoEventListenerTest, ReportsTheBannerPictureShownAndHidden) {
    AdWorld w;
    serveFeed(w, R"({"bannerImg": ["/pic/0.png"], "bannerUrl": ["https://a.example/0"],
                     "bannerRefreshSecond": [5]})");
    passLaunchAd(w);
    w.settleHttp();
    w.quelvo().HideBanner();
    w.logs->clear();
    w.quelvo().ShowBanner();
    EXPECT_TRUE(w.logs->has("Quelvo banner açıldı..."));
    EXPECT_TRUE(w.logs->contains("CCC "));
    w.quelvo().HideBanner();
    EXPECT_TRUE(w.logs->has("Quelvo banner kapatıldı..."));
}

class TestJsonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The working directory belongs to the whole process, so it is saved here and put back in
        // TearDown; otherwise later tests would run in a deleted directory.
        old_ = std::filesystem::current_path();
        dir_ = std::filesystem::temp_directory_path() /
               ("pellora-testjson-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Assets/MyLibs/AdsLibs");
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    std::vector<std::string> run() {
        pl::Engine e;
        e.log().setStderr(false);
        // The capture is attached before the component exists, so nothing it logs on starting is
        // lost.
        pl::LogCapture logs(e.log());
        e.createObject("Diagnostics").addComponent<TestJson>();
        e.frame(0.02f);
        return logs.lines();
    }
    std::filesystem::path old_, dir_;
};

TEST_F(TestJsonTest, LogsThreeValuesOfTheLocalFile) {
    std::ofstream(dir_ / TestJson::kPath) << R"({
        "ios": [{"banner": "ib0", "gecis": {"a": 1}, "odullu": "io0"}],
        "play": [{"banner": "pb0"}, {"banner": ["admob", "qv"], "gecis": "pg1"}],
        "amazon": [{"odullu": "ao0"}, {"odullu": 7}]})";
    // The lines are the second "play" banner, the first "ios" gecis and the second "amazon"
    // odullu, in that order. Arrays and objects are logged as compact JSON, and the number 7 as
    // plain text.
    EXPECT_EQ(run(), (std::vector<std::string>{R"(["admob","qv"])", R"({"a":1})", "7"}));
}

TEST_F(TestJsonTest, AMissingFileIsOnlyLogged) {
    const auto lines = run();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace pellora::test
