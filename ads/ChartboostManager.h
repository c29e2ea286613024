#pragma once
// The Chartboost adapter, on the application object beside the mediation. It keeps one
// interstitial ("Home Screen") and one rewarded video ("Main Menu") cached, shows them when the
// mediation asks, retries failed rewarded loads after 2, 4, 8, 16, 32, then 64 seconds, marks an
// interstitial as open while it is on screen, grants the reward of a video watched to the end at
// its dismissal, and writes every SDK event to the log.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/sdk/chartboost_sdk.h"

namespace pellora {

class AdMediation;

class ChartboostManager : public pl::ComponentOf<ChartboostManager> {
    PL_COMPONENT("ChartboostManager");

  public:
    std::vector<std::string> delegateHistory;  // the 20 newest log lines, newest first
    bool showInterstitial = true;        // the answer when the SDK asks to display an interstitial
    bool showRewardedVideo = true;       // the same for a rewarded video
    bool autocache = true;               // the SDK's automatic caching, set at start
    bool odulluReklamIzlendiMi = false;  // a video was watched to the end, reward not yet granted
    bool initializingRewarded = false;   // a rewarded cache request is outstanding
    pl::Ref<pl::GameObject> sceneObj;    // "sceneObj", looked up when a reward is granted
    pl::Ref<AdMediation> appM;
    int rewardedRetryAttempt = 0;  // failed rewarded loads in a row

    // Duplicate check on "chartboostObj" and survival across loads.
    void onCreated() override;
    // Adds the 19 SDK handlers (SetupDelegates).
    void onEnabled() override;
    // Removes them.
    void onDisabled() override;
    // Start: caching switch, initialisation state, first loads.
    void onFirstEnabled() override;

    bool IsLoadedInterstitial() const;
    void ShowInterstitial();
    void LoadInterstitial();
    bool IsLoadedRewarded() const;
    void ShowRewardedAd();
    void LoadRewardedAd();
    void InvokeGecisReklamiAcilMiFalseYap();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    pl::Chartboost* sdk() const;
    void SetupDelegates();
    void RemoveDelegates();
    void AddLog(const std::string& text);

    void didInitialize(bool status);
    void didFailToLoadInterstitial(const std::string& location, pl::CBImpressionError error);
    void didDismissInterstitial(const std::string& location);
    void didCloseInterstitial(const std::string& location);
    void didClickInterstitial(const std::string& location);
    void didCacheInterstitial(const std::string& location);
    bool shouldDisplayInterstitial(const std::string& location);
    void didDisplayInterstitial(const std::string& location);
    void didFailToRecordClick(const std::string& location, pl::CBClickError error);
    void didFailToLoadRewardedVideo(const std::string& location, pl::CBImpressionError error);
    void didDismissRewardedVideo(const std::string& location);
    void didCloseRewardedVideo(const std::string& location);
    void didClickRewardedVideo(const std::string& location);
    void didCacheRewardedVideo(const std::string& location);
    bool shouldDisplayRewardedVideo(const std::string& location);
    void didCompleteRewardedVideo(const std::string& location, int reward);
    void didDisplayRewardedVideo(const std::string& location);
    void didPauseClickForConfirmation();
    void willDisplayVideo(const std::string& location);

    std::vector<int> handlerIds_;  // one per event, in subscription order
    bool subscribed_ = false;
};

}  // namespace pellora
