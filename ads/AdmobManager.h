#pragma once
// The AdMob adapter, on the application object beside the mediation. It starts the SDK, keeps an
// interstitial and a rewarded ad loading or loaded (failed loads retry after 2, 4, 8, 16, 32,
// then 64 seconds), shows the app-open ad at launch and on returns to the foreground, lays out
// the banner band whenever a banner arrives, and grants the reward of a rewarded ad watched to
// the end when it closes, through PuanManager.OdulluGecisIzlendi on "sceneObj".

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/sdk/admob_sdk.h"

namespace pellora {

class AdMediation;
class QuelvoAdManager;

class AdmobManager : public pl::ComponentOf<AdmobManager> {
    PL_COMPONENT("AdmobManager");

  public:
    using TimePoint = std::chrono::system_clock::time_point;

    int interstitialRetryAttempt = 0;  // failed interstitial loads since the last success
    int rewardedRetryAttempt = 0;      // failed rewarded loads since the last success
    std::shared_ptr<pl::BannerView> bannerView;
    std::shared_ptr<pl::RewardedAd> rewardedAd;     // the newest rewarded ad object
    std::shared_ptr<pl::InterstitialAd> fullAdmob;  // the newest interstitial ad object
    pl::Ref<pl::GameObject> sceneObj;  // "sceneObj", looked up when a reward is granted
    pl::Ref<AdMediation> appM;
    pl::Ref<QuelvoAdManager> quelvoM;
    bool isBannerLoaded = false;            // a banner has loaded at least once
    bool initializingInterstitial = false;  // an interstitial load is under way
    bool initializingRewarded = false;      // a rewarded load is under way
    bool odulluReklamIzlendiMi = false;     // the reward of the rewarded ad now showing is earned
    bool isBannerShow = false;              // the banner is marked as visible
    bool odulluReklamYukluMu = false;       // a rewarded ad is loaded and has not started opening
    bool ilkBannerAcildiMi = false;         // the first banner load has been handled
    std::string appOpenId;                  // ad unit identifiers (settings)
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedId;
    std::vector<std::string> testDeviceIds;    // the twelve test devices (settings)
    std::shared_ptr<pl::AppOpenAd> appOpenAd;  // the loaded app-open ad, or none
    bool isShowingAppOpenAd = false;           // an app-open ad is on screen
    std::chrono::hours APPOPEN_TIMEOUT{4};     // lifetime of a loaded app-open ad
    TimePoint appOpenExpireTime{};             // device clock: when the loaded ad expires

    AdmobManager();
    AdmobManager(const AdmobManager& o);

    // Request configuration and SDK start-up.
    void onFirstEnabled() override;

    // App-open ads.
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void RequestAndLoadAppOpenAd();
    void RequestAndLoadAndShowAppOpenAd();
    void AppOpenDestroy();

    // Banner.
    void InitializeBannerAds();
    bool IsLoadedBanner() const { return isBannerLoaded; }
    void ShowBanner();
    void HideBanner();
    void InvokeBannerGoster();

    // Interstitial.
    void InitializeInterstitialAds();
    bool IsLoadedInterstitial() const;
    void ShowInterstitial();
    void InvokeGecisReklamiAcilMiFalseYap();

    // Rewarded.
    void InitializeRewardedAds();
    bool IsLoadedRewarded() const;
    void ShowRewardedAd();

    // The first object of the active scene named `objeAd`, depth first, hidden ones included.
    pl::GameObject* ObjeBul(std::string objeAd) const;
    // The first descendant of `go` named `objeAd`, depth first.
    pl::GameObject* ObjeBul2(const std::string& objeAd, pl::GameObject* go) const;

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    pl::MobileAds* sdk() const;
    TimePoint now() const;
    pl::AdRequest standardRequest() const;
    void HandleInitCompleteAction(const pl::InitializationStatus& status);
    void OnAppOpenAdLoad(std::shared_ptr<pl::AppOpenAd> ad, const pl::AdError* error);
    void OnAppOpenAdLoadAndShow(std::shared_ptr<pl::AppOpenAd> ad, const pl::AdError* error);
    void keepAppOpenAd(std::shared_ptr<pl::AppOpenAd> ad);
    void hideLoadingCanvas();
    // Lets go of an ad object that a new load replaces.
    template <class A>
    static void release(std::shared_ptr<A>& ad);
    // The reward of a rewarded ad closed after it was earned.
    void grantReward();
};

}  // namespace pellora
