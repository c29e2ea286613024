#pragma once
// A simulated AdMob-like SDK: initialisation with a completion callback, request configuration
// with test devices, the app-state notifier, the main-thread queue, and the app-open, banner,
// interstitial and rewarded formats with their events.
//
// It behaves like a network without touching one: a load takes AdNetworkBehaviour's delay and
// fills or fails by its plan; events reach the handlers on the main thread, at the poll step of
// a later frame; a shown ad is a test ad on screen (TestAdScreen) that closes with its close
// control, or by itself after `autoCloseSeconds` in headless runs. A rewarded ad counts down
// `rewardSeconds`, then earns its reward.
//
// Ad objects are shared: the app holds them, the SDK holds one only while it is on screen. An
// ad the app lets go of is released at once (its pending load answers nothing); a shown ad is
// released when it closes.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/system.h"
#include "platform/sdk/ad_event.h"
#include "platform/sdk/ad_network.h"

namespace pl {

class Engine;
class TestAdScreen;

enum class AppState { Background, Foreground };
// "Background" or "Foreground".
const char* appStateName(AppState s);

enum class ScreenOrientation { Portrait, Landscape };
enum class AdPosition { Top, Bottom };
enum class AdFormat { AppOpen, Banner, Interstitial, Rewarded };

struct AdError {
    int code = 0;
    std::string message;  // "No fill.", ...
};

// One ad request: network extras such as "max_ad_content_rating".
struct AdRequest {
    std::map<std::string, std::string> extras;
    AdRequest& addExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
};

// A yes/no tag of the request configuration that may also be left unsaid.
enum class RequestTag { Unspecified, False, True };

// Applies to every request made after it is set.
struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
    RequestTag tagForChildDirectedTreatment = RequestTag::Unspecified;
    RequestTag tagForUnderAgeOfConsent = RequestTag::Unspecified;
};

struct InitializationStatus {
    std::map<std::string, bool> adapters;  // adapter name -> ready
};

struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode = "USD";
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// A banner size in density-independent pixels.
struct AdSize {
    static constexpr int kFullWidth = -1;  // the screen's width
    int widthDp = 320;
    int heightDp = 50;
};

namespace detail {
class AdMobCore;
}

// Common to every ad object.
class MobileAds;

class AdObject {
  public:
    virtual ~AdObject() = default;
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;
    const std::string& adUnitId() const { return unit_; }
    // Releases the ad: a pending load answers nothing, a shown ad goes away.
    void destroy();
    bool destroyed() const { return destroyed_; }
    // True while the ad is on screen.
    bool showing() const { return showing_; }

  protected:
    AdObject(std::weak_ptr<detail::AdMobCore> core, std::string unit, AdFormat format)
        : core_(std::move(core)), unit_(std::move(unit)), format_(format) {}
    friend class detail::AdMobCore;
    friend class MobileAds;
    std::weak_ptr<detail::AdMobCore> core_;
    std::string unit_;
    AdFormat format_;
    bool destroyed_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
};

class AppOpenAd : public AdObject {
  public:
    AdEvent<> onAdFullScreenContentOpened;         // presented
    AdEvent<> onAdFullScreenContentClosed;         // dismissed
    AdEvent<AdError> onAdFullScreenContentFailed;  // failed to present
    AdEvent<> onAdImpressionRecorded;
    AdEvent<AdValue> onAdPaid;

    // Shows the ad full screen; its events tell what happened.
    void show();

  private:
    friend class detail::AdMobCore;
    friend class MobileAds;
    using AdObject::AdObject;
};

class BannerView : public AdObject {
  public:
    AdEvent<> onBannerAdLoaded;  // every load, also the SDK's own refreshes
    AdEvent<AdError> onBannerAdLoadFailed;
    AdEvent<> onAdFullScreenContentOpened;  // the user tapped the banner
    AdEvent<> onAdFullScreenContentClosed;  // and came back

    // Loads (and, once loaded, shows) the banner; it then refreshes by itself.
    void loadAd(const AdRequest& request);
    void show();
    void hide();
    bool visible() const { return visible_; }
    float getHeightInPixels() const;
    float getWidthInPixels() const;
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

  private:
    friend class detail::AdMobCore;
    friend class MobileAds;
    BannerView(std::weak_ptr<detail::AdMobCore> core, std::string unit, AdSize size,
               AdPosition position)
        : AdObject(std::move(core), std::move(unit), AdFormat::Banner),
          size_(size),
          position_(position) {}
    AdSize size_;
    AdPosition position_;
    bool visible_ = false;
    double nextRefresh_ = -1;
};

class InterstitialAd : public AdObject {
  public:
    AdEvent<> onAdLoaded;
    AdEvent<AdError> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;

    void loadAd(const AdRequest& request);
    bool isLoaded() const { return loaded_ && !destroyed_; }
    void show();

  private:
    friend class detail::AdMobCore;
    friend class MobileAds;
    using AdObject::AdObject;
};

class RewardedAd : public AdObject {
  public:
    AdEvent<> onAdLoaded;
    AdEvent<AdError> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<AdError> onAdFailedToShow;
    AdEvent<Reward> onUserEarnedReward;
    AdEvent<> onAdClosed;

    void loadAd(const AdRequest& request);
    bool isLoaded() const { return loaded_ && !destroyed_; }
    void show();

  private:
    friend class detail::AdMobCore;
    friend class MobileAds;
    using AdObject::AdObject;
};

// The SDK as an engine service; add it with engine.addSystemService.
class MobileAds : public EngineSystem {
  public:
    MobileAds(Engine& engine, AdNetworkBehaviour behaviour);
    ~MobileAds() override;

    // The networks' behaviour; tests change it at run time.
    AdNetworkBehaviour& behaviour();

    void setiOSAppPauseOnBackground(bool pause);
    bool iOSAppPauseOnBackground() const;
    void setRequestConfiguration(RequestConfiguration config);
    const RequestConfiguration& requestConfiguration() const;
    // Starts the SDK; `done` runs once it is ready (the status tells each adapter's state).
    void initialize(std::function<void(const InitializationStatus&)> done);
    bool initialized() const;

    // The main-thread queue: `fn` runs at the poll step of the next frame. Thread-safe.
    void runOnMainThread(std::function<void()> fn);

    // The app-state notifier: `fn` hears every change between background and foreground (from
    // Engine::setApplicationPaused), and the current state once right after subscribing.
    int subscribeAppStateChanged(std::function<void(AppState)> fn);
    void unsubscribeAppStateChanged(int id);

    // Formats.
    void loadAppOpenAd(const std::string& unit, ScreenOrientation orientation,
                       const AdRequest& request,
                       std::function<void(std::shared_ptr<AppOpenAd>, const AdError*)> done);
    std::shared_ptr<BannerView> createBannerView(const std::string& unit, AdSize size,
                                                 AdPosition position);
    std::shared_ptr<InterstitialAd> createInterstitialAd(const std::string& unit);
    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& unit);
    // The anchored adaptive banner size for the current orientation at `widthDp` (or
    // AdSize::kFullWidth).
    AdSize currentOrientationAnchoredAdaptiveBannerSize(int widthDp) const;

    // For tests and diagnostics.
    const AdRequest& lastRequest() const;
    // The request configuration the last load went out under.
    const RequestConfiguration& lastRequestConfiguration() const;
    int loadRequests(AdFormat format) const;
    // Ad objects that still exist and were not destroyed.
    int liveAdObjects() const;
    // True while a full-screen ad is on screen.
    bool fullScreenAdShowing() const;
    // Closes the full-screen ad as its close control would; false when none is shown.
    bool closeFullScreenAd();

    void pollHost(Engine& engine) override;

  private:
    std::shared_ptr<detail::AdMobCore> core_;
};

}  // namespace pl
