/*
 * Connects the Chartboost SDK to the mediation. While the component is enabled, its handlers are
 * subscribed to the SDK events; start-up then asks for one interstitial and one rewarded video.
 * Show calls present a cached ad or, failing that, request one. Events carry the rest: a failed
 * rewarded load is retried with growing delays, a completed video marks the reward as earned, and
 * its dismissal pays it out. The event texts also go into a short history.
 */
#include "ads/ChartboostManager.h"

#include <cmath>

#include "ads/ad_mediation.h"
#include "ads/ad_services.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"

namespace pellora {

namespace {

// Interstitials use one location and rewarded videos the other. Caching, testing and showing must
// name the same location, since an ad is held for the location it was requested for.
const std::string kHomeScreen = pl::kCBLocationHomeScreen;
const std::string kMainMenu = pl::kCBLocationMainMenu;

}  // namespace

pl::Chartboost* ChartboostManager::sdk() const {
    return engine().services().find<pl::Chartboost>();
}

void ChartboostManager::onCreated() {
    // A newcomer gives way to the object already there: with one tagged object it stays, while a
    // second one finds a count of 2 and destroys its own object.
    if (engine().findAllWithTag("chartboostObj").size() > 1) engine().destroy(gameObject());
    engine().dontDestroyOnLoad(gameObject());
}

void ChartboostManager::onEnabled() {
    // Paired with onDisabled, so a disabled component receives no SDK events.
    SetupDelegates();
}

void ChartboostManager::onDisabled() {
    RemoveDelegates();
}

void ChartboostManager::onFirstEnabled() {
    appM = getComponent<AdMediation>();
    delegateHistory.clear();
    pl::Chartboost* cb = sdk();
    if (!cb) {
        log("ads: no Chartboost SDK; Chartboost stays silent");
        return;
    }
    cb->setAutoCacheAds(autocache);
    cb->setCoppa(adFlag(engine(), "childDirected", true));  // before the first cache request
    AddLog("Is Initialized: " + pl::toText(cb->isInitialized()));
    LoadInterstitial();
    LoadRewardedAd();
}

void ChartboostManager::SetupDelegates() {
    pl::Chartboost* cb = sdk();
    // The flag keeps a second call from subscribing every handler twice, which would double log
    // entries and retry counts.
    if (!cb || subscribed_) return;
    subscribed_ = true;
    pl::ChartboostEvents& e = cb->events();
    pl::Ref<ChartboostManager> me(this);
    // Each handler reaches this component through a reference, so a late event finds nothing.
    auto on = [me](auto method) {
        return [me, method](auto... args) {
            // Passes whatever arguments the event has to the member function, so one wrapper
            // serves handlers with different signatures.
            if (ChartboostManager* m = me.get()) return (m->*method)(args...);
            using R = decltype((std::declval<ChartboostManager&>().*method)(args...));
            // Once the component is gone, events that ask for a yes or no get true, which lets the
            // ad be shown; the others return nothing. The choice is made at compile time because a
            // lambda cannot return bool on one path and void on another.
            if constexpr (std::is_same_v<R, bool>)
                return true;
            else
                return;
        };
    };
    // The position in this list is the only link between an id and its event. RemoveDelegates
    // reads the ids by index, so both lists must keep the same order.
    handlerIds_ = {
        e.didInitialize.add(on(&ChartboostManager::didInitialize)),
        e.didFailToLoadInterstitial.add(on(&ChartboostManager::didFailToLoadInterstitial)),
        e.didDismissInterstitial.add(on(&ChartboostManager::didDismissInterstitial)),
        e.didCloseInterstitial.add(on(&ChartboostManager::didCloseInterstitial)),
        e.didClickInterstitial.add(on(&ChartboostManager::didClickInterstitial)),
        e.didCacheInterstitial.add(on(&ChartboostManager::didCacheInterstitial)),
        e.shouldDisplayInterstitial.add(on(&ChartboostManager::shouldDisplayInterstitial)),
        e.didDisplayInterstitial.add(on(&ChartboostManager::didDisplayInterstitial)),
        e.didFailToRecordClick.add(on(&ChartboostManager::didFailToRecordClick)),
        e.didFailToLoadRewardedVideo.add(on(&ChartboostManager::didFailToLoadRewardedVideo)),
        e.didDismissRewardedVideo.add(on(&ChartboostManager::didDismissRewardedVideo)),
        e.didCloseRewardedVideo.add(on(&ChartboostManager::didCloseRewardedVideo)),
        e.didClickRewardedVideo.add(on(&ChartboostManager::didClickRewardedVideo)),
        e.didCacheRewardedVideo.add(on(&ChartboostManager::didCacheRewardedVideo)),
        e.shouldDisplayRewardedVideo.add(on(&ChartboostManager::shouldDisplayRewardedVideo)),
        e.didCompleteRewardedVideo.add(on(&ChartboostManager::didCompleteRewardedVideo)),
        e.didDisplayRewardedVideo.add(on(&ChartboostManager::didDisplayRewardedVideo)),
        e.didPauseClickForConfirmation.add(on(&ChartboostManager::didPauseClickForConfirmation)),
        e.willDisplayVideo.add(on(&ChartboostManager::willDisplayVideo)),
    };
}

void ChartboostManager::RemoveDelegates() {
    pl::Chartboost* cb = sdk();
    // 19 is the number of handlers added in SetupDelegates. When one is added or taken out, this
    // number and the indexes below must change too, or nothing is unsubscribed.
    if (!cb || !subscribed_ || handlerIds_.size() != 19) return;
    subscribed_ = false;
    pl::ChartboostEvents& e = cb->events();
    // The ids are copied and the member cleared before the removals, so the stored state already
    // says unsubscribed while they run.
    const std::vector<int> id = handlerIds_;
    handlerIds_.clear();
    e.didInitialize.remove(id[0]);
    e.didFailToLoadInterstitial.remove(id[1]);
    e.didDismissInterstitial.remove(id[2]);
    e.didCloseInterstitial.remove(id[3]);
    e.didClickInterstitial.remove(id[4]);
    e.didCacheInterstitial.remove(id[5]);
    e.shouldDisplayInterstitial.remove(id[6]);
    e.didDisplayInterstitial.remove(id[7]);
    e.didFailToRecordClick.remove(id[8]);
    e.didFailToLoadRewardedVideo.remove(id[9]);
    e.didDismissRewardedVideo.remove(id[10]);
    e.didCloseRewardedVideo.remove(id[11]);
    e.didClickRewardedVideo.remove(id[12]);
    e.didCacheRewardedVideo.remove(id[13]);
    e.shouldDisplayRewardedVideo.remove(id[14]);
    e.didCompleteRewardedVideo.remove(id[15]);
    e.didDisplayRewardedVideo.remove(id[16]);
    e.didPauseClickForConfirmation.remove(id[17]);
    e.willDisplayVideo.remove(id[18]);
}

void ChartboostManager::AddLog(const std::string& text) {
    log(text);
    // The newest entry goes to the front, so the cut below drops the oldest: after 21 entries the
    // first one is gone.
    delegateHistory.insert(delegateHistory.begin(), text + "\n");
    if (delegateHistory.size() > 20) delegateHistory.resize(20);
}

// ----- operations

bool ChartboostManager::IsLoadedInterstitial() const {
    const pl::Chartboost* cb = sdk();
    return cb && cb->hasInterstitial(kHomeScreen);
}

void ChartboostManager::ShowInterstitial() {
    pl::Chartboost* cb = sdk();
    if (!cb) return;
    // With nothing cached the call only asks for an ad and returns. That ad is not shown when it
    // arrives; the caller has to ask again.
    if (!cb->hasInterstitial(kHomeScreen)) {
        cb->cacheInterstitial(kHomeScreen);
        return;
    }
    cb->showInterstitial(kHomeScreen);
    // Set as soon as the show is requested, not when the display event arrives. AdmobManager reads
    // the same flag and holds back app-open ads while it is true.
    if (appM) appM->gecisReklamiAcikMi = true;
}

void ChartboostManager::LoadInterstitial() {
    pl::Chartboost* cb = sdk();
    if (cb && !cb->hasInterstitial(kHomeScreen)) cb->cacheInterstitial(kHomeScreen);
}

bool ChartboostManager::IsLoadedRewarded() const {
    const pl::Chartboost* cb = sdk();
    return cb && cb->hasRewardedVideo(kMainMenu);
}

void ChartboostManager::ShowRewardedAd() {
    pl::Chartboost* cb = sdk();
    if (!cb) return;
    if (cb->hasRewardedVideo(kMainMenu))
        cb->showRewardedVideo(kMainMenu);
    else
        cb->cacheRewardedVideo(kMainMenu);
}

void ChartboostManager::LoadRewardedAd() {
    pl::Chartboost* cb = sdk();
    // Skips the request when one is already under way or a video is ready. The cached and failed
    // events clear initializingRewarded again.
    if (!cb || initializingRewarded || cb->hasRewardedVideo(kMainMenu)) return;
    initializingRewarded = true;
    cb->cacheRewardedVideo(kMainMenu);
}

void ChartboostManager::InvokeGecisReklamiAcilMiFalseYap() {
    if (appM) appM->gecisReklamiAcikMi = false;
}

// ----- SDK events

void ChartboostManager::didInitialize(bool status) {
    AddLog("didInitialize: " + pl::toText(status));
    if (const pl::Chartboost* cb = sdk()) AddLog("Current SDK version: " + cb->getSdkVersion());
}

void ChartboostManager::didFailToLoadInterstitial(const std::string& location,
                                                  pl::CBImpressionError error) {
    // No retry is queued for interstitials; the next ShowInterstitial or LoadInterstitial call
    // requests a new one.
    AddLog(std::string("didFailToLoadInterstitial: ") + pl::cbImpressionErrorName(error) +
           " at location " + location);
}

void ChartboostManager::didDismissInterstitial(const std::string& location) {
    AddLog("didDismissInterstitial: " + location);
}

void ChartboostManager::didCloseInterstitial(const std::string& location) {
    AddLog("didCloseInterstitial: " + location);
    // The flag is cleared one second after closing, so an app-open ad is still held back in the
    // first moment after the interstitial.
    invoke("InvokeGecisReklamiAcilMiFalseYap", 1);
}

void ChartboostManager::didClickInterstitial(const std::string& location) {
    AddLog("didClickInterstitial: " + location);
    // A click also starts the one-second delay, without waiting for the close event.
    invoke("InvokeGecisReklamiAcilMiFalseYap", 1);
}

void ChartboostManager::didCacheInterstitial(const std::string& location) {
    AddLog("didCacheInterstitial: " + location);
}

bool ChartboostManager::shouldDisplayInterstitial(const std::string& location) {
    AddLog("shouldDisplayInterstitial @" + location + " : " + pl::toText(showInterstitial));
    // The answer decides whether the SDK goes ahead: false stops the interstitial from being
    // displayed.
    return showInterstitial;
}

void ChartboostManager::didDisplayInterstitial(const std::string& location) {
    AddLog("didDisplayInterstitial: " + location);
}

void ChartboostManager::didFailToRecordClick(const std::string& location, pl::CBClickError error) {
    AddLog(std::string("didFailToRecordClick: ") + pl::cbClickErrorName(error) +
           " at location: " + location);
}

void ChartboostManager::didFailToLoadRewardedVideo(const std::string& location,
                                                   pl::CBImpressionError error) {
    AddLog(std::string("didFailToLoadRewardedVideo: ") + pl::cbImpressionErrorName(error) +
           " at location " + location);
    ++rewardedRetryAttempt;
    // The counter is raised first, so the first failure waits 2^1 = 2 seconds, the fourth 2^4 =
    // 16, and from the sixth on the cap keeps it at 2^6 = 64.
    const float delay = static_cast<float>(std::pow(2.0, std::min(6, rewardedRetryAttempt)));
    // Must be false by the time the delayed LoadRewardedAd runs, because that method returns at
    // once while a load is marked as under way.
    initializingRewarded = false;
    invoke("LoadRewardedAd", delay);
}

void ChartboostManager::didDismissRewardedVideo(const std::string& location) {
    AddLog("didDismissRewardedVideo: " + location);
    // The next video is requested whether or not this one was watched to the end.
    LoadRewardedAd();
    // Pays only if didCompleteRewardedVideo came before the dismissal. Clearing the flag
    // afterwards keeps a later video that was broken off from being paid as well.
    if (odulluReklamIzlendiMi) {
        sceneObj = grantRewardOnScene(engine());
        odulluReklamIzlendiMi = false;
    }
}

void ChartboostManager::didCloseRewardedVideo(const std::string& location) {
    // Only logged: reloading and paying belong to the dismiss handler, so neither is done twice
    // for one video.
    AddLog("didCloseRewardedVideo: " + location);
}

void ChartboostManager::didClickRewardedVideo(const std::string& location) {
    AddLog("didClickRewardedVideo: " + location);
}

void ChartboostManager::didCacheRewardedVideo(const std::string& location) {
    AddLog("didCacheRewardedVideo: " + location);
    initializingRewarded = false;
    // A success ends the row of failures, so the next failure starts again at 2 seconds.
    rewardedRetryAttempt = 0;
}

bool ChartboostManager::shouldDisplayRewardedVideo(const std::string& location) {
    AddLog("shouldDisplayRewardedVideo @" + location + " : " + pl::toText(showRewardedVideo));
    return showRewardedVideo;
}

void ChartboostManager::didCompleteRewardedVideo(const std::string& location, int reward) {
    AddLog("didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " +
           location);
    // The amount from the SDK is logged but not passed on; grantRewardOnScene receives only the
    // engine.
    odulluReklamIzlendiMi = true;
}

void ChartboostManager::didDisplayRewardedVideo(const std::string& location) {
    AddLog("didDisplayRewardedVideo: " + location);
}

// Does nothing, yet it is subscribed and takes index 17 in the id list, so removing it would shift
// the entry after it.
void ChartboostManager::didPauseClickForConfirmation() {}

void ChartboostManager::willDisplayVideo(const std::string& location) {
    AddLog("willDisplayVideo: " + location);
}

// Includes LoadRewardedAd and InvokeGecisReklamiAcilMiFalseYap, the two methods this class starts
// by name through invoke(); the strings must stay the same in both places.
const pl::OperationTable& ChartboostManager::operations() const {
    static const pl::OperationTable table{
        pl::op("ShowInterstitial", &ChartboostManager::ShowInterstitial),
        pl::op("LoadInterstitial", &ChartboostManager::LoadInterstitial),
        pl::op("ShowRewardedAd", &ChartboostManager::ShowRewardedAd),
        pl::op("LoadRewardedAd", &ChartboostManager::LoadRewardedAd),
        pl::op("InvokeGecisReklamiAcilMiFalseYap",
               &ChartboostManager::InvokeGecisReklamiAcilMiFalseYap),
    };
    return table;
}

// Passes on the references to engine objects; a further pl::Ref member would have to be added
// here.
void ChartboostManager::remapRefs(const pl::RefRemap& remap) {
    remap(sceneObj);
    remap(appM);
}

}  // namespace pellora
