// The ad configuration and the in-house feed as the app reads them: the shipped samples, odd
// types, short lists, other apps' members and bodies that are not configurations at all.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "ads/ad_feed.h"
#include "app/ad_config.h"
#include "platform/core/log.h"

namespace pellora {
namespace {

constexpr const char* kApp = "com.pellora.animals3d";

// A file that cannot be opened gives an empty string, which the parsers refuse, so a missing
// sample shows up as a failed ASSERT_TRUE on the parse.
std::string readSample(const std::string& name) {
    std::ifstream in(std::string(PELLORA_SOURCE_DIR) + "/content/ads/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The brackets balance, so the text is well-formed JSON at any depth: nested(2) puts [[]] under
// the app's name.
std::string nested(int depth) {
    return "{\"" + std::string(kApp) + "\":" + std::string(depth, '[') + std::string(depth, ']') +
           "}";
}

using List = std::vector<std::string>;

TEST(AdConfigParse, TheShippedSampleGivesThisAppsMember) {
    const auto config = parseAdConfig(readSample("adManager.txt"), kApp, 2);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->firmaBanner, (List{"admob", "qv"}));
    EXPECT_EQ(config->firmaGecis, (List{"qv", "admob", "chart"}));
    EXPECT_EQ(config->firmaOdullu, (List{"admob", "chart"}));
    EXPECT_EQ(config->reklamYuzdesi, 2);
    // The default passed in is 2, the same as this app's own period in the sample, so it is the
    // other app's 3 that shows the period is read from the body.
    const auto other = parseAdConfig(readSample("adManager.txt"), "com.pellora.otherapp", 2);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->reklamYuzdesi, 3);
}

// The default of 2 is returned for anything that does not give a number from 1 to 15. A fraction
// is cut, so 7.9 gives 7, and a number in quotes is still read. "true" must not pass as 1, which
// would be in range, and [3] is not unwrapped.
TEST(AdConfigParse, PeriodsOutsideOneToFifteenFallBackToTheDefault) {
    struct Case {
        const char* value;
        int period;
    } cases[] = {{"1", 1},   {"15", 15},   {"0", 2},     {"16", 2},   {"-1", 2},
                 {"7.9", 7}, {"\"7\"", 7}, {"\"x\"", 2}, {"null", 2}, {"[3]", 2},
                 {"1e9", 2}, {"-3.5", 2},  {"true", 2}};
    for (const Case& c : cases) {
        // The value is pasted in as raw JSON, so the text cases bring their own quotes. The rest
        // of the member is usable, which is why a bad period costs only the period and the parse
        // still succeeds.
        const std::string body = std::string("{\"") + kApp +
                                 "\":{\"firmaGecis\":[\"admob\"],\"reklamYuzdesi\":" + c.value +
                                 "}}";
        const auto config = parseAdConfig(body, kApp, 2);
        ASSERT_TRUE(config) << c.value;
        EXPECT_EQ(config->reklamYuzdesi, c.period) << c.value;
    }
}

TEST(AdConfigParse, MissingArraysAreEmptyAndEntriesAreReadAsText) {
    const std::string body = std::string("{\"") + kApp +
                             "\":{\"firmaBanner\":[\"qv\",1,null,{\"a\":2}],"
                             "\"firmaGecis\":\"admob\",\"reklamYuzdesi\":4}}";
    const auto config = parseAdConfig(body, kApp, 2);
    ASSERT_TRUE(config);
    // Entries keep their places instead of being dropped: four go in and four come out, with null
    // as empty text and the object as its compact JSON.
    EXPECT_EQ(config->firmaBanner, (List{"qv", "1", "", "{\"a\":2}"}));
    EXPECT_TRUE(config->firmaGecis.empty());  // not an array
    EXPECT_TRUE(config->firmaOdullu.empty());
    EXPECT_EQ(config->reklamYuzdesi, 4);
}

TEST(AdConfigParse, BodiesWithoutAUsableMemberChangeNothing) {
    // The capture refers to the log, so it is declared after it and destroyed before it.
    pl::Log log;
    log.setStderr(false);
    pl::LogCapture lines(log);
    const std::string cases[] = {
        "",
        "<html>500 Internal Server Error</html>",
        "{\"com.pellora.otherapp\":{\"reklamYuzdesi\":3}}",
        std::string("{\"") + kApp + "\":{}}",
        std::string("{\"") + kApp + "\":[\"admob\"]}",
        std::string("{\"") + kApp + "\":\"admob\"}",
        "[1,2,3]",
        std::string("{\"") + kApp + "\":{\"reklamYuzdesi\":3}",  // cut short
        nested(100000),
    };
    // The message shows only the first 80 characters, because the nested body is over 200,000
    // long.
    for (const std::string& body : cases)
        EXPECT_FALSE(parseAdConfig(body, kApp, 2, &log)) << body.substr(0, 80);
    // One capture serves the whole loop, so this shows only that at least one body was reported;
    // the next test uses its own log to tie the reason to the nesting.
    EXPECT_TRUE(lines.contains("json: "));
}

// Refused at the depth limit before any recursion: a reader that recursed 100,000 deep would
// overflow the stack under the sanitizers instead of answering.
TEST(AdConfigParse, DeepNestingIsRefused) {
    pl::Log log;
    log.setStderr(false);
    pl::LogCapture lines(log);
    EXPECT_FALSE(parseAdConfig(nested(100000), kApp, 2, &log));
    EXPECT_TRUE(lines.contains("json: ")) << "refused with a reason";
}

TEST(AdFeedParse, TheShippedSampleGivesBothKinds) {
    const std::string body = readSample("quelvoAd.txt");
    // The same body is parsed once per kind, and each call returns only that side's lists. The
    // lists run in parallel: link 1 and count 1 belong to picture 1.
    const auto banner = parseAdFeed(body, kApp, AdFeedKind::Banner);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->pictures,
              (List{"banner_ocean_pals.png", "banner_dino_dash.png", "banner_bubble_pop.png"}));
    EXPECT_EQ(banner->links.size(), 3u);
    EXPECT_EQ(banner->links[1], "market://details?id=com.pellora.dinodash");
    EXPECT_EQ(banner->counts, (std::vector<int>{8, 8, 8}));
    EXPECT_EQ(banner->random, 0);
    const auto gecis = parseAdFeed(body, kApp, AdFeedKind::Gecis);
    ASSERT_TRUE(gecis);
    EXPECT_EQ(gecis->pictures.size(), 2u);
    EXPECT_EQ(gecis->counts, (std::vector<int>{2, 1}));
}

TEST(AdFeedParse, ShortLinkAndRefreshListsArePaddedToThePictures) {
    // Three pictures come with one link and one refresh time. The missing places are filled with
    // "" and 0, so one index is valid in all three lists. The numbers arrive in quotes and are
    // still read as numbers.
    const std::string body =
        std::string("{\"") + kApp +
        "\":{\"bannerImg\":[\"a.png\",\"b.png\",\"c.png\"],\"bannerUrl\":[\"https://x.example/a\"],"
        "\"bannerRefreshSecond\":[\"5\"],\"bannerRandom\":\"1\"}}";
    const auto side = parseAdFeed(body, kApp, AdFeedKind::Banner);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->links, (List{"https://x.example/a", "", ""}));
    EXPECT_EQ(side->counts, (std::vector<int>{5, 0, 0}));
    EXPECT_EQ(side->random, 1);
    // Only banner keys: the interstitial side is read, with nothing in it.
    const auto gecis = parseAdFeed(body, kApp, AdFeedKind::Gecis);
    // A member without this kind's keys gives a result with empty lists, unlike the bodies in the
    // next test, which give no result at all.
    ASSERT_TRUE(gecis);
    EXPECT_TRUE(gecis->pictures.empty());
    EXPECT_TRUE(gecis->links.empty());
}

TEST(AdFeedParse, FeedsWithoutThisAppsMemberGiveNothing) {
    const std::string cases[] = {
        "",
        "garbage",
        "{\"com.pellora.otherapp\":{\"bannerImg\":[\"a.png\"]}}",
        std::string("{\"") + kApp + "\":{}}",
        std::string("{\"") + kApp + "\":[\"a.png\"]}",
        nested(100000),
    };
    for (const std::string& body : cases) {
        EXPECT_FALSE(parseAdFeed(body, kApp, AdFeedKind::Banner)) << body.substr(0, 80);
        EXPECT_FALSE(parseAdFeed(body, kApp, AdFeedKind::Gecis)) << body.substr(0, 80);
    }
}

}  // namespace
}  // namespace pellora
