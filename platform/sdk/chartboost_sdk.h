#pragma once
// A simulated Chartboost-like SDK: automatic caching, cache, has and show of interstitials and
// rewarded videos at named locations, its 19 events, its initialisation state and version text.
//
// Like the AdMob stand-in it only pretends: a cache request takes AdNetworkBehaviour's delay and
// fills or fails by its plan, events reach the handlers on the main thread at the poll step of a
// later frame, and a shown ad is a test ad on screen (TestAdScreen: tap "TestAdClose" to close
// it, "TestAdBody" to click it). A rewarded video completes after `rewardSeconds`. The SDK
// starts by itself when it is added and reports didInitialize a moment later.

#include <map>
#include <memory>
#include <string>

#include "platform/core/system.h"
#include "platform/sdk/ad_event.h"
#include "platform/sdk/ad_network.h"

namespace pl {

class Engine;

// Predefined locations.
inline constexpr const char* kCBLocationDefault = "Default";
inline constexpr const char* kCBLocationHomeScreen = "Home Screen";
inline constexpr const char* kCBLocationMainMenu = "Main Menu";

enum class CBImpressionError {
    Internal,
    InternetUnavailable,
    NetworkFailure,
    NoAdFound,
    SessionNotStarted,
    ImpressionAlreadyVisible,
    UserCancellation,
    InvalidLocation,
};
// The error's name ("NoAdFound").
const char* cbImpressionErrorName(CBImpressionError e);

enum class CBClickError { UriInvalid, UriUnrecognized, AgeGateFailure, NoHostActivity, Internal };
const char* cbClickErrorName(CBClickError e);

// The SDK's events, in the order the app subscribes to them.
struct ChartboostEvents {
    AdEvent<bool> didInitialize;
    AdEvent<std::string, CBImpressionError> didFailToLoadInterstitial;
    AdEvent<std::string> didDismissInterstitial;
    AdEvent<std::string> didCloseInterstitial;
    AdEvent<std::string> didClickInterstitial;
    AdEvent<std::string> didCacheInterstitial;
    AdQuery<std::string> shouldDisplayInterstitial;
    AdEvent<std::string> didDisplayInterstitial;
    AdEvent<std::string, CBClickError> didFailToRecordClick;
    AdEvent<std::string, CBImpressionError> didFailToLoadRewardedVideo;
    AdEvent<std::string> didDismissRewardedVideo;
    AdEvent<std::string> didCloseRewardedVideo;
    AdEvent<std::string> didClickRewardedVideo;
    AdEvent<std::string> didCacheRewardedVideo;
    AdQuery<std::string> shouldDisplayRewardedVideo;
    AdEvent<std::string, int> didCompleteRewardedVideo;  // location, reward amount
    AdEvent<std::string> didDisplayRewardedVideo;
    AdEvent<> didPauseClickForConfirmation;
    AdEvent<std::string> willDisplayVideo;

    // Handlers subscribed over all 19 events (for tests).
    std::size_t handlerCount() const;
};

namespace detail {
class ChartboostCore;
}

class Chartboost : public EngineSystem {
  public:
    Chartboost(Engine& engine, AdNetworkBehaviour behaviour);
    ~Chartboost() override;

    ChartboostEvents& events();
    AdNetworkBehaviour& behaviour();

    // After a shown ad goes away, cache the next one at its location by itself.
    void setAutoCacheAds(bool on);
    bool getAutoCacheAds() const;
    bool isInitialized() const;
    // The COPPA data-use consent: the app is directed at children (true). Applies to every
    // cache request made after it is set.
    void setCoppa(bool childDirected);
    bool coppa() const;
    std::string getSdkVersion() const;

    bool hasInterstitial(const std::string& location) const;
    void cacheInterstitial(const std::string& location);
    void showInterstitial(const std::string& location);
    bool hasRewardedVideo(const std::string& location) const;
    void cacheRewardedVideo(const std::string& location);
    void showRewardedVideo(const std::string& location);

    // For tests and diagnostics.
    int cacheRequests(bool rewarded) const;  // cache calls received, whether or not they started
    bool lastCacheCoppa() const;             // the COPPA flag the last cache call went out with
    bool adShowing() const;
    bool closeShownAd();  // as the close control; false when none is shown
    bool clickShownAd();  // as a tap on the ad

    void pollHost(Engine& engine) override;

  private:
    std::shared_ptr<detail::ChartboostCore> core_;
};

}  // namespace pl
