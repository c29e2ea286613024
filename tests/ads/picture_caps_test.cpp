// The in-house feed's pictures against a hostile feed on 127.0.0.1: how many a feed may list,
// how large one may be (refused from its header, before decoding), how many bytes they may take
// together, and that each is kept once, at the size it is drawn at, for the GPU alone.

#include <algorithm>

#include "ads/ad_feed.h"
#include "tests/ads/ad_fixture.h"

namespace pellora::test {
namespace {

std::string list(const std::string& prefix, int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i)
        s += (i ? ",\"" : "\"") + prefix + std::to_string(i) + ".png\"";
    return s + "]";
}

int linesWith(const pl::LogCapture& logs, const std::string& part) {
    const auto& lines = logs.lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

int filled(const std::vector<QuelvoAdManager::TexturePtr>& textures) {
    return static_cast<int>(std::count_if(textures.begin(), textures.end(),
                                          [](const auto& t) { return t != nullptr; }));
}

// A world with a small screen, so that the caps are reached with small pictures.
void readyAt(AdWorld& w, int screenW, int screenH, const std::string& member) {
    w.engine.screen().width = screenW;
    w.engine.screen().height = screenH;
    w.server.set("/quelvoAd.txt", configFor(kPackage, member));
    passLaunchAd(w);
    w.settleHttp();
}

TEST(QuelvoPictureCapsTest, AFeedListingManyPicturesGetsOnlyTheFirstFew) {
    AdWorld w;
    for (int i = 0; i < 40; ++i)
        w.server.set("/g/" + std::to_string(i) + ".png", pngBytes(8, 8, 10, 20, 30));
    readyAt(w, 1080, 2340,
            R"({"gecisImg": )" + list("/g/", 40) + R"(, "gecisRefreshSayisi": [1]})");
    QuelvoAdManager& q = w.quelvo();
    ASSERT_EQ(q.AdGecisTextures.size(), static_cast<std::size_t>(kMaxAdFeedPictures));
    EXPECT_EQ(filled(q.AdGecisTextures), kMaxAdFeedPictures);
    EXPECT_GT(w.server.hits("/g/0.png"), 0);
    EXPECT_GT(w.server.hits("/g/7.png"), 0);
    for (int i = kMaxAdFeedPictures; i < 40; ++i)
        EXPECT_EQ(w.server.hits("/g/" + std::to_string(i) + ".png"), 0) << "picture " << i;
    EXPECT_GE(linesWith(*w.logs,
                        "qv: the feed lists 40 interstitial pictures; the first 8 are "
                        "used, the rest ignored"),
              1);
}

TEST(QuelvoPictureCapsTest, OnePictureIsHandedToTheDecoderAFrame) {
    AdWorld w;
    for (int i = 0; i < 8; ++i)
        w.server.set("/g/" + std::to_string(i) + ".png", pngBytes(64, 64, 10, 20, 30));
    w.server.set("/quelvoAd.txt", configFor(kPackage, R"({"gecisImg": )" + list("/g/", 8) +
                                                          R"(, "gecisRefreshSayisi": [1]})"));
    QuelvoAdManager& q = w.quelvo();
    // Begun so far: those decoding and those made into textures.
    int begun = 0, frames = 0;
    while (filled(q.AdGecisTextures) < 8 && frames++ < 20000) {
        w.run(0.02f, 0.02f);  // one frame
        const int now = q.picturesDecoding() + filled(q.AdGecisTextures);
        EXPECT_LE(now - begun, 1) << "frame " << frames;
        begun = std::max(begun, now);
    }
    EXPECT_EQ(filled(q.AdGecisTextures), 8);
}

struct SizeCase {
    int screenW, screenH;  // the screen
    int w, h;              // the picture sent
    bool kept;
    int keptW, keptH;  // its texture's size when kept
};

class QuelvoPictureSizeTest : public ::testing::TestWithParam<SizeCase> {};

// The shape of the hostile feed (a picture 8192 x 2048, a few kB on the wire) among pictures
// that are kept, each at most the screen's size.
TEST_P(QuelvoPictureSizeTest, LargePicturesAreRefusedAndTheRestFitTheScreen) {
    const SizeCase c = GetParam();
    AdWorld w;
    w.server.set("/p.png", pngBytes(c.w, c.h, 200, 40, 90));
    readyAt(w, c.screenW, c.screenH, R"({"bannerImg": ["/p.png"], "bannerRefreshSecond": [5]})");
    QuelvoAdManager& q = w.quelvo();
    ASSERT_EQ(q.AdBannerTextures.size(), 1u);
    const std::string tooLarge = "qv: picture " + w.server.base() +
                                 "/p.png not used: too large: " + std::to_string(c.w) + " x " +
                                 std::to_string(c.h);
    if (!c.kept) {
        EXPECT_EQ(q.AdBannerTextures[0], nullptr);
        EXPECT_GE(linesWith(*w.logs, tooLarge), 1);
        return;
    }
    ASSERT_NE(q.AdBannerTextures[0], nullptr);
    EXPECT_EQ(linesWith(*w.logs, tooLarge), 0);
    const pl::Texture& t = *q.AdBannerTextures[0];
    EXPECT_EQ(t.width(), c.keptW);
    EXPECT_EQ(t.height(), c.keptH);
    EXPECT_TRUE(t.gpuOnly()) << "no CPU copy is kept once the GPU has it";
    // Shrunk, not cut: a picture in one colour keeps its colour; opaque, it is kept as RGB.
    ASSERT_TRUE(t.picture().valid());
    EXPECT_EQ(t.picture().channels, 3);
    const auto& px = t.picture().pixels;
    EXPECT_EQ(px[0], 200);
    EXPECT_EQ(px[1], 40);
    EXPECT_EQ(px[px.size() - 1], 90);  // the last pixel's blue
    EXPECT_EQ(px[px.size() - 2], 40);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, QuelvoPictureSizeTest,
    ::testing::Values(SizeCase{1080, 2340, 8192, 2048, false, 0, 0},  // the attack
                      SizeCase{1080, 2340, 1080, 1920, true, 1080, 1920},
                      SizeCase{540, 1170, 1080, 1920, true, 540, 960},  // the sample feed's
                      SizeCase{540, 1170, 1080, 160, true, 540, 80},    // pictures on a small
                      SizeCase{540, 1170, 4000, 1000, false, 0, 0},     // phone
                      SizeCase{360, 780, 1920, 1080, true, 360, 203},
                      SizeCase{1080, 2340, 2000, 2000, true, 1080, 1080}));

TEST(QuelvoPictureCapsTest, AllPicturesTogetherStayWithinAFewScreenfuls) {
    AdWorld w;
    // A 200 x 200 screen: three screenfuls are 480,000 bytes, room for three 200 x 200 pictures.
    for (int i = 0; i < 6; ++i)
        w.server.set("/b/" + std::to_string(i) + ".png",
                     pngBytes(200, 200, static_cast<unsigned char>(i * 40), 0, 0));
    readyAt(w, 200, 200, R"({"bannerImg": )" + list("/b/", 6) + R"(, "bannerRefreshSecond": [5]})");
    QuelvoAdManager& q = w.quelvo();
    ASSERT_EQ(q.AdBannerTextures.size(), 6u);
    EXPECT_EQ(filled(q.AdBannerTextures), kAdPictureScreenfuls);
    EXPECT_GE(linesWith(*w.logs, "not used: the ad pictures would take more than"), 3);
}

TEST(QuelvoPictureCapsTest, APictureListedTwiceIsKeptOnce) {
    AdWorld w;
    w.server.set("/same.png", pngBytes(30, 20, 1, 2, 3));
    readyAt(w, 1080, 2340,
            R"({"bannerImg": ["/same.png", "/same.png"], "bannerRefreshSecond": [5, 5],
                "gecisImg": ["/same.png"], "gecisRefreshSayisi": [1]})");
    QuelvoAdManager& q = w.quelvo();
    ASSERT_EQ(q.AdBannerTextures.size(), 2u);
    ASSERT_EQ(q.AdGecisTextures.size(), 1u);
    ASSERT_NE(q.AdBannerTextures[0], nullptr);
    EXPECT_EQ(q.AdBannerTextures[1], q.AdBannerTextures[0]);
    EXPECT_EQ(q.AdGecisTextures[0], q.AdBannerTextures[0]);
}

}  // namespace
}  // namespace pellora::test
