// The remote ad configuration: fetched once at the application object's first frame, applied
// only from a valid member for this app's package identifier.

#include "tests/ads/ad_fixture.h"

namespace pellora::test {
namespace {

using Lists = std::vector<std::string>;

// The short step lets the application object reach its first frame and send the request;
// settleHttp then waits for the answer to be handled. The server's answer must be set before this
// call, because the configuration is not asked for a second time.
void fetch(AdWorld& w) {
    w.run(0.05f);
    w.settleHttp();
}

struct PeriodCase {
    // Raw JSON text placed unquoted into the member, so a string value has to bring its own
    // quotes.
    const char* json;
    int expected;
};

TEST(AdConfigTest, PeriodIsTakenWithinOneToFifteenElseTwo) {
    // A numeric string is read as its number and a fraction is cut off, so 7.9 gives 7. Values
    // outside the range are not clamped: 16 gives 2, not 15.
    const PeriodCase cases[] = {{"1", 1},     {"15", 15}, {"0", 2},     {"16", 2},   {"-1", 2},
                                {"\"7\"", 7}, {"7.9", 7}, {"\"x\"", 2}, {"null", 2}, {"[3]", 2}};
    for (const PeriodCase& c : cases) {
        AdWorld w;
        w.server.set(
            "/adManager.txt",
            configFor(kPackage,
                      std::string(R"({"firmaGecis":["chart"],"reklamYuzdesi":)") + c.json + "}"));
        EXPECT_EQ(w.app().reklamyuzdesi, 2) << "the default holds from creation";
        fetch(w);
        EXPECT_EQ(w.app().reklamyuzdesi, c.expected) << "reklamYuzdesi " << c.json;
        // A bad period does not spoil the rest of the member; the list beside it is still taken.
        EXPECT_EQ(w.app().reklamFirmalariGecis, Lists{"chart"}) << c.json;
        EXPECT_EQ(w.server.hits("/adManager.txt"), 1);
    }
}

TEST(AdConfigTest, ValidMemberReplacesAllThreeLists) {
    AdWorld w;
    w.server.set("/adManager.txt",
                 R"({"com.other": {"firmaGecis": ["admob"]},
                     "com.pellora.test": {"firmaBanner": ["qv"], "firmaGecis": ["chart", "qv"],
                                          "firmaOdullu": ["chart"], "reklamYuzdesi": 3,
                                          "extra": true}})");
    fetch(w);
    EXPECT_EQ(w.app().reklamFirmalariBanner, Lists{"qv"});
    EXPECT_EQ(w.app().reklamFirmalariGecis, (Lists{"chart", "qv"}));
    EXPECT_EQ(w.app().reklamFirmalariOdullu, Lists{"chart"});
    EXPECT_EQ(w.app().reklamyuzdesi, 3);
}

// The HTTP status does not decide whether an answer counts. A body that parses and holds this
// package is applied even with status 500, so the 404 page in the next test is turned down for its
// content.
TEST(AdConfigTest, ErrorStatusWithValidBodyIsApplied) {
    AdWorld w;
    w.server.set("/adManager.txt",
                 configFor(kPackage, R"({"firmaGecis":["qv"],"reklamYuzdesi":5})"), 500);
    fetch(w);
    EXPECT_EQ(w.app().reklamFirmalariGecis, Lists{"qv"});
    EXPECT_EQ(w.app().reklamyuzdesi, 5);
}

TEST(AdConfigTest, BadAnswersLeaveTheSettingsInForce) {
    struct Case {
        const char* what;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"404 page", "not here", 404},
        {"invalid JSON", "{\"com.pellora.test\": {\"firmaGecis\": [\"qv\"", 200},
        {"only other packages", R"({"com.other": {"firmaGecis": ["qv"], "reklamYuzdesi": 9}})",
         200},
        {"empty member", configFor(kPackage, "{}"), 200},
        {"member is an array", configFor(kPackage, R"(["qv", "chart"])"), 200},
        {"member is a string", configFor(kPackage, R"("qv")"), 200},
        {"top level is an array", R"([{"com.pellora.test": {"firmaGecis": ["qv"]}}])", 200},
    };
    for (const Case& c : cases) {
        AdWorld w;
        w.server.set("/adManager.txt", c.body, c.status);
        fetch(w);
        // One hit proves that the answer did arrive, so the unchanged settings below come from its
        // being rejected and not from a request that was never sent.
        EXPECT_EQ(w.server.hits("/adManager.txt"), 1) << c.what;
        EXPECT_EQ(w.app().reklamFirmalariGecis, (Lists{"admob", "chart", "qv"})) << c.what;
        EXPECT_EQ(w.app().reklamFirmalariOdullu, (Lists{"admob", "chart"})) << c.what;
        EXPECT_EQ(w.app().reklamFirmalariBanner, (Lists{"admob", "qv"})) << c.what;
        EXPECT_EQ(w.app().reklamyuzdesi, 2) << c.what;
    }
}

TEST(AdConfigTest, WrongTypesEmptyTheirListOrFallBack) {
    AdWorld w;
    w.server.set("/adManager.txt",
                 configFor(kPackage, R"({"firmaGecis": "admob", "firmaOdullu": [1, "chart", null],
                                         "reklamYuzdesi": {"n": 4}})"));
    fetch(w);
    EXPECT_TRUE(w.app().reklamFirmalariGecis.empty()) << "a string is not a list";
    // Entries are turned into text in place: the number 1 becomes "1" and null becomes an empty
    // string, so the list keeps its length of three.
    EXPECT_EQ(w.app().reklamFirmalariOdullu, (Lists{"1", "chart", ""}));
    EXPECT_TRUE(w.app().reklamFirmalariBanner.empty()) << "a missing list is empty";
    EXPECT_EQ(w.app().reklamyuzdesi, 2);
}

TEST(AdConfigTest, NoServerKeepsTheSettingsAndNeverRetries) {
    AdWorld w;
    // Points the fetch at a loopback port where no server is expected, so the connection fails. It
    // must be set before the first frame, when the request goes out.
    w.engine.services().get<pl::Settings>().set("adConfigHost", "http://127.0.0.1:1");
    fetch(w);
    w.run(30, 0.5f);
    EXPECT_EQ(w.app().reklamFirmalariGecis, (Lists{"admob", "chart", "qv"}));
    EXPECT_EQ(w.app().reklamyuzdesi, 2);
    EXPECT_TRUE(w.logs->contains("ads: ad configuration not fetched"));
}

}  // namespace
}  // namespace pellora::test
