// A children's app tells the networks so: every AdMob load goes out under a request
// configuration with child-directed treatment and the under-age-of-consent tag, every Chartboost
// cache request with the COPPA flag; and the app asks for no permission it does not use.

#include "platform/device/permissions.h"
#include "tests/ads/ad_fixture.h"

namespace pellora::test {
namespace {

struct Case {
    std::vector<std::pair<std::string, std::string>> settings;
    pl::RequestTag childDirected;
    pl::RequestTag underAge;
    bool coppa;
};

TEST(ChildDirectedAdsTest, EveryRequestCarriesTheChildTagsTheSettingsGive) {
    using T = pl::RequestTag;
    const Case cases[] = {
        {{}, T::True, T::True, true},
        {{{"childDirected", "false"}}, T::False, T::True, false},
        {{{"underAgeOfConsent", "false"}}, T::True, T::False, true},
        {{{"childDirected", "false"}, {"underAgeOfConsent", "false"}}, T::False, T::False, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.empty() ? "defaults" : c.settings.front().first);
        FixtureOptions o;
        o.buildScene = false;
        AdWorld w(o);
        for (const auto& [key, value] : c.settings)
            w.engine.services().get<pl::Settings>().set(key, value);
        w.engine.loadSceneNow(0);
        passLaunchAd(w);  // the app-open load, then banner, interstitial and rewarded loads
        ASSERT_GE(w.admob->loadRequests(pl::AdFormat::Interstitial), 1);
        ASSERT_GE(w.admob->loadRequests(pl::AdFormat::Rewarded), 1);
        const pl::RequestConfiguration& sent = w.admob->lastRequestConfiguration();
        EXPECT_EQ(sent.tagForChildDirectedTreatment, c.childDirected);
        EXPECT_EQ(sent.tagForUnderAgeOfConsent, c.underAge);
        EXPECT_EQ(sent.testDeviceIds.size(), 13u) << "the test devices stay";
        EXPECT_EQ(w.admob->lastRequest().extras.at("max_ad_content_rating"), "G");
        ASSERT_GE(w.chartboost->cacheRequests(false), 1);
        EXPECT_EQ(w.chartboost->lastCacheCoppa(), c.coppa);
        w.chartboostManager().LoadRewardedAd();
        EXPECT_EQ(w.chartboost->lastCacheCoppa(), c.coppa);
    }
}

TEST(ChildDirectedAdsTest, TheLaunchAsksForNoPermission) {
    FixtureOptions o;
    o.buildScene = false;
    AdWorld w(o);
    auto& permissions =
        w.engine.services().add(std::make_unique<pl::PermissionService>(&w.engine.log()));
    w.engine.loadSceneNow(0);
    passLaunchAd(w);
    w.run(3);
    EXPECT_TRUE(permissions.requests().empty())
        << "asked for " << (permissions.requests().empty() ? "" : permissions.requests().front());
    EXPECT_FALSE(w.logs->contains("permissions: requested"));
}

}  // namespace
}  // namespace pellora::test
