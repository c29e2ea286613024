/*
 * Runs four ad formats through one SDK service: app-open, banner, interstitial and rewarded.
 * Start-up fills in the identifiers, sets the request configuration and initialises the SDK; its
 * completion callback moves to the main thread and starts the banner, interstitial and rewarded
 * loads. From there events drive the work: an interstitial or rewarded ad that opens starts the
 * load of its successor, and a failed load queues another try. App-open ads load only on request
 * and carry an expiry time. Through gecisReklamiAcikMi, a flag on the mediation, an open
 * interstitial holds back app-open ads.
 */
#include "ads/AdmobManager.h"

#include <algorithm>
#include <cmath>

#include "ads/QuelvoAdManager.h"
#include "ads/ad_mediation.h"
#include "ads/ad_services.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/settings.h"

namespace pellora {

namespace {

// The retry delay after `attempt` failed loads: 2, 4, 8, 16, 32, then 64 seconds.
float retryDelay(int attempt) {
    // The callers count the failure before asking, so the first failure passes 1 and waits 2
    // seconds. A ninth failure in a row is capped by min(6, 9) = 6 and waits 2^6 = 64 seconds.
    return static_cast<float>(std::pow(2.0, std::min(6, attempt)));
}

}  // namespace

AdmobManager::AdmobManager() = default;

// A copy takes over only the identifiers and test devices. Ad objects, component references, retry
// counters and flags start at their defaults, so two components never share one ad object or its
// load state.
AdmobManager::AdmobManager(const AdmobManager& o)
    : ComponentOf(o),
      appOpenId(o.appOpenId),
      bannerId(o.bannerId),
      interstitialId(o.interstitialId),
      rewardedId(o.rewardedId),
      testDeviceIds(o.testDeviceIds) {}

// Looked up afresh on each call, and null when no such service is registered, so callers test the
// result before they use it.
pl::MobileAds* AdmobManager::sdk() const {
    return engine().services().find<pl::MobileAds>();
}

// keepAppOpenAd stamps the expiry and IsAppOpenAdAvailable tests it with this same clock, which
// keeps the two times comparable.
AdmobManager::TimePoint AdmobManager::now() const {
    return deviceNow(engine());
}

// The loads of all four formats build their request here, so the content rating limit reaches each
// of them.
pl::AdRequest AdmobManager::standardRequest() const {
    pl::AdRequest request;
    request.addExtra("max_ad_content_rating", "G");
    return request;
}

// Takes the member itself by reference and leaves it null. The showing() test matters because the
// opening handlers start the next load while the old ad is still on screen; destroying it at that
// moment would take away the ad the user is watching.
template <class A>
void AdmobManager::release(std::shared_ptr<A>& ad) {
    // An ad on screen is let go of too: the SDK keeps it until it closes, then frees it.
    if (ad && !ad->showing()) ad->destroy();
    ad.reset();
}

// ----- start-up

void AdmobManager::onFirstEnabled() {
    log("xxx AdmobManager Start()");
    pl::GameObject& self = gameObject();
    // Both are looked for on this same object and may be absent, so later uses test them first.
    appM = self.getComponent<AdMediation>();
    quelvoM = self.getComponent<QuelvoAdManager>();
    if (const pl::Settings* s = engine().services().find<pl::Settings>()) {
        // Settings only fill gaps: an identifier already set on the component wins over the one in
        // the settings.
        if (appOpenId.empty()) appOpenId = s->getString("admobAppOpenId");
        if (bannerId.empty()) bannerId = s->getString("admobBannerId");
        if (interstitialId.empty()) interstitialId = s->getString("admobInterstitialId");
        if (rewardedId.empty()) rewardedId = s->getString("admobRewardedId");
        if (testDeviceIds.empty()) testDeviceIds = s->getList("testDevices");
    }

    pl::MobileAds* ads = sdk();
    if (!ads) {
        log("ads: no AdMob SDK; AdMob stays silent");
        return;
    }
    ads->setiOSAppPauseOnBackground(true);
    pl::RequestConfiguration config;
    // Added ahead of the configured devices, so the simulator is listed even when testDeviceIds is
    // empty.
    config.testDeviceIds.push_back("SIMULATOR");
    for (const std::string& id : testDeviceIds)
        config.testDeviceIds.push_back(id);
    // A children's app: every request asks for child-directed treatment and says the user is
    // under the age of consent, unless the settings say otherwise.
    const auto tag = [](bool on) { return on ? pl::RequestTag::True : pl::RequestTag::False; };
    config.tagForChildDirectedTreatment = tag(adFlag(engine(), "childDirected", true));
    config.tagForUnderAgeOfConsent = tag(adFlag(engine(), "underAgeOfConsent", true));
    // Must come before initialize(): its callback starts the first loads, and those already have
    // to carry the child and consent tags.
    ads->setRequestConfiguration(config);
    // The SDK keeps the callback and may run it after this component is gone. The Ref then yields
    // null, where a captured raw pointer would dangle; the other callbacks in this class follow
    // the same pattern.
    pl::Ref<AdmobManager> me(this);
    ads->initialize([me](const pl::InitializationStatus& status) {
        if (AdmobManager* m = me.get()) m->HandleInitCompleteAction(status);
    });
}

void AdmobManager::HandleInitCompleteAction(const pl::InitializationStatus&) {
    // The callback may come from the SDK's own thread: the loads start on the main thread.
    pl::Ref<AdmobManager> me(this);
    // The status is not examined: the three loads start whatever it reports, and a failing network
    // shows up later in their own failure handlers.
    if (pl::MobileAds* ads = sdk())
        ads->runOnMainThread([me] {
            // Tested again because the component may have been destroyed between queueing this
            // task and running it.
            if (AdmobManager* m = me.get()) {
                m->InitializeBannerAds();
                m->InitializeInterstitialAds();
                m->InitializeRewardedAds();
            }
        });
}

// ----- app-open ads

bool AdmobManager::IsAppOpenAdAvailable() const {
    // The comparison is strict. An ad kept at 10:00 with the 4 hour timeout expires at 14:00: it
    // is available at 13:59 and no longer at 14:00. An expired ad is not freed here; it stays
    // until it is replaced or AppOpenDestroy runs.
    return appOpenAd != nullptr && now() < appOpenExpireTime;
}

// Loads an ad for later use without showing it. The close and show-failure handlers call this, so
// a new ad is on its way once the last one is used up.
void AdmobManager::RequestAndLoadAppOpenAd() {
    pl::MobileAds* ads = sdk();
    if (!ads) return;
    pl::Ref<AdmobManager> me(this);
    ads->loadAppOpenAd(appOpenId, pl::ScreenOrientation::Portrait, standardRequest(),
                       [me](std::shared_ptr<pl::AppOpenAd> ad, const pl::AdError* error) {
                           if (AdmobManager* m = me.get()) m->OnAppOpenAdLoad(std::move(ad), error);
                       });
}

void AdmobManager::RequestAndLoadAndShowAppOpenAd() {
    pl::MobileAds* ads = sdk();
    if (!ads) {
        // Without an SDK no load callback will follow, so the loading canvas has to be taken down
        // here or it would stay up.
        hideLoadingCanvas();
        return;
    }
    pl::Ref<AdmobManager> me(this);
    ads->loadAppOpenAd(appOpenId, pl::ScreenOrientation::Portrait, standardRequest(),
                       [me](std::shared_ptr<pl::AppOpenAd> ad, const pl::AdError* error) {
                           if (AdmobManager* m = me.get())
                               m->OnAppOpenAdLoadAndShow(std::move(ad), error);
                       });
}

void AdmobManager::keepAppOpenAd(std::shared_ptr<pl::AppOpenAd> ad) {
    // Frees the ad being replaced. The pointer comparison keeps an ad that is handed in twice from
    // being destroyed and then stored.
    if (appOpenAd && appOpenAd != ad) appOpenAd->destroy();
    appOpenAd = std::move(ad);
    // The lifetime counts from the arrival of the ad, not from the request.
    appOpenExpireTime = now() + APPOPEN_TIMEOUT;
}

void AdmobManager::OnAppOpenAdLoad(std::shared_ptr<pl::AppOpenAd> ad, const pl::AdError* error) {
    // A missing ad counts as a failure even without an error. An ad kept earlier is left in place
    // with its old expiry time.
    if (error || !ad) {
        hideLoadingCanvas();
        return;
    }
    keepAppOpenAd(std::move(ad));
}

void AdmobManager::OnAppOpenAdLoadAndShow(std::shared_ptr<pl::AppOpenAd> ad,
                                          const pl::AdError* error) {
    if (error || !ad) {
        log("xxx Uygulama Açılış Load Failed");
        // No ad will open, so no close handler will bring the banner back; that has to happen on
        // this path.
        if (appM) appM->BannerReklamGoster();
        isShowingAppOpenAd = false;
        hideLoadingCanvas();
        return;
    }
    log("xxx Uygulama Açılış Load Succesed");
    // Storing comes first: ShowAppOpenAd takes no argument and works on the stored ad and the
    // expiry time set here.
    keepAppOpenAd(std::move(ad));
    ShowAppOpenAd();
}

void AdmobManager::ShowAppOpenAd() {
    // Declines when there is no unexpired ad, or while the mediation marks an interstitial as
    // open, so that two full-screen ads do not stack.
    if (!IsAppOpenAdAvailable() || (appM && appM->gecisReklamiAcikMi)) return;
    // An in-house interstitial that is open at this point gives way: its canvas is hidden and the
    // interstitial flag cleared before the app-open ad takes the screen.
    if (quelvoM && quelvoM->IsInterstitialOpen()) {
        if (pl::GameObject* ads = ObjeBul("AdsCanvas")) ads->setActive(false);
        if (appM) appM->gecisReklamiAcikMi = false;
        // The in-house interstitial had stopped the game clock; nothing else would restart it.
        engine().time().setTimeScale(1);
    }
    isShowingAppOpenAd = true;
    // This local owner keeps the ad object alive to the end of the method, even if a handler runs
    // inside show() and AppOpenDestroy empties the member.
    std::shared_ptr<pl::AppOpenAd> ad = appOpenAd;
    pl::Ref<AdmobManager> me(this);
    // Handlers are attached before show(), so an event raised during that call is not missed.
    ad->onAdFullScreenContentOpened.add([me] {
        AdmobManager* m = me.get();
        if (!m) return;
        m->log("xxx Uygulama Açılış Reklamı Açıldı");
        m->log("xxx isShowingAppOpenAd true oldu");
        if (m->appM) m->appM->BannerReklamGizle("");
    });
    ad->onAdFullScreenContentClosed.add([me] {
        AdmobManager* m = me.get();
        if (!m) return;
        m->hideLoadingCanvas();
        m->log("xxx Uygulama Açılış Reklamı Kapatıldı");
        // Cleared before the mediation is asked for a banner, here and in the show-failure
        // handler, so code reached from that call no longer sees an app-open ad as showing.
        m->isShowingAppOpenAd = false;
        m->log("xxx Uygulama Açılış Reklamı Kapatıldı -  if (!isShowingAppOpenAd) ");
        m->log("xxx isShowingAppOpenAd=" + pl::toText(m->isShowingAppOpenAd));
        if (m->appM) m->appM->BannerReklamGoster();
        m->log("xxx isShowingAppOpenAd false oldu");
        // An ad serves for one showing. It is destroyed first and its successor requested
        // afterwards, so the new ad cannot be the one destroyed.
        m->AppOpenDestroy();
        m->RequestAndLoadAppOpenAd();
    });
    // Leaves the same state as closing does: ad freed, flag cleared, banner asked for, canvas
    // hidden and a new load requested. The failed ad is not shown again.
    ad->onAdFullScreenContentFailed.add([me](const pl::AdError& error) {
        AdmobManager* m = me.get();
        if (!m) return;
        m->log("xxx  load olan Uygulama Açılış Reklamı Gösterilemedi (reason: " + error.message +
               ")");
        m->AppOpenDestroy();
        m->isShowingAppOpenAd = false;
        if (m->appM) m->appM->BannerReklamGoster();
        m->hideLoadingCanvas();
        m->RequestAndLoadAppOpenAd();
    });
    ad->onAdImpressionRecorded.add([] {});
    ad->onAdPaid.add([](const pl::AdValue&) {});
    ad->show();
    log("xxx  AppOpenAd Show Oldu ");
}

// Does nothing when no ad is held. The expiry time may stay as it is, because IsAppOpenAdAvailable
// tests the pointer first.
void AdmobManager::AppOpenDestroy() {
    if (appOpenAd) appOpenAd->destroy();
    appOpenAd.reset();
}

// A missing mediation or canvas is skipped, so the different endings of an app-open attempt can
// call this without checks and more than once.
void AdmobManager::hideLoadingCanvas() {
    if (appM)
        if (pl::GameObject* canvas = appM->acilisLoadingCanvas.get()) canvas->setActive(false);
}

// ----- banner

void AdmobManager::InitializeBannerAds() {
    log("xxx AdmobManager InitializeBannerAds()");
    pl::MobileAds* ads = sdk();
    if (!ads) return;
    // A repeated call replaces the banner, so the old view is destroyed before the member is
    // overwritten.
    if (bannerView) bannerView->destroy();
    // The size adapts to screen width and orientation, so the height is not fixed in advance; the
    // load handler reads it in pixels and passes it on for the layout.
    const pl::AdSize size =
        ads->currentOrientationAnchoredAdaptiveBannerSize(pl::AdSize::kFullWidth);
    bannerView = ads->createBannerView(bannerId, size, pl::AdPosition::Top);
    pl::Ref<AdmobManager> me(this);
    // The view owns its handlers. A shared_ptr captured in one of them would make the view own
    // itself, and it would never be freed.
    std::weak_ptr<pl::BannerView> view = bannerView;
    bannerView->onBannerAdLoaded.add([me, view] {
        AdmobManager* m = me.get();
        auto b = view.lock();
        if (!m || !b) return;
        m->log("-- Admob Banner HandleAdLoaded -- ");
        m->log("xxx Admob banner yüklü...");
        m->log("xxx Ad Height: " + pl::toText(b->getHeightInPixels()) +
               ", width: " + pl::toText(b->getWidthInPixels()));
        if (m->appM) m->appM->BantAyarla(b->getHeightInPixels());
        // Must be set before the HideBanner call below, which acts only on a banner marked as
        // visible. On the first load the flag goes true, then false, and with isBannerLoaded true
        // a later ShowBanner passes its test.
        m->isBannerShow = true;
        m->isBannerLoaded = true;
        if (!m->ilkBannerAcildiMi) {
            // The first banner waits until the mediation asks for it.
            m->HideBanner();
            m->ilkBannerAcildiMi = true;
        }
    });
    bannerView->onBannerAdLoadFailed.add([me](const pl::AdError& error) {
        if (AdmobManager* m = me.get())
            m->log("xxx Admob banner yükleme başarısız oldu...: " + error.message);
    });
    bannerView->onAdFullScreenContentOpened.add([me] {
        if (AdmobManager* m = me.get()) m->log("xxx Admob banner tıklandı...");
    });
    bannerView->onAdFullScreenContentClosed.add([me] {
        if (AdmobManager* m = me.get()) m->log("xxx Admob banner kapatıldı...");
    });
    bannerView->loadAd(standardRequest());
}

void AdmobManager::ShowBanner() {
    log("xxx AdmobManager ShowBanner()");
    // Does nothing before the first load or when the banner is already marked as visible, so
    // repeated calls reach the SDK once.
    if (!isBannerShow && isBannerLoaded) {
        log("xxx AdmobManager ShowBanner()  -    if (!isBannerShow && isBannerLoaded)");
        if (bannerView) bannerView->show();
        isBannerShow = true;
    }
}

void AdmobManager::HideBanner() {
    log("xxx AdmobManager HideBanner()");
    if (isBannerShow) {
        log("xxx AdmobManager HideBanner()  -    if (isBannerShow)");
        if (bannerView) bannerView->hide();
        isBannerShow = false;
    }
}

// Goes through the mediation instead of showing bannerView directly.
void AdmobManager::InvokeBannerGoster() {
    if (appM) appM->BannerReklamGoster();
}

// ----- interstitial

void AdmobManager::InitializeInterstitialAds() {
    // Allows one load at a time. The loaded and failed handlers clear the flag; while it is set,
    // further calls return without touching the ad in progress.
    if (initializingInterstitial) return;
    pl::MobileAds* ads = sdk();
    if (!ads) return;
    initializingInterstitial = true;
    release(fullAdmob);
    // Each load gets a new object with its own handlers. An ad still on screen keeps its handlers,
    // so its close event arrives although fullAdmob already points to the successor.
    fullAdmob = ads->createInterstitialAd(interstitialId);
    pl::Ref<AdmobManager> me(this);
    fullAdmob->onAdLoaded.add([me] {
        AdmobManager* m = me.get();
        if (!m) return;
        m->log("xxx Admob geçiş reklamı yüklü");
        m->initializingInterstitial = false;
        m->interstitialRetryAttempt = 0;
    });
    fullAdmob->onAdFailedToLoad.add([me](const pl::AdError&) {
        AdmobManager* m = me.get();
        if (!m) return;
        ++m->interstitialRetryAttempt;
        const float delay = retryDelay(m->interstitialRetryAttempt);
        m->log("xxx Admob geçiş reklamı yükleme başarısız oldu:  Deneme sayısı:(" +
               std::to_string(m->interstitialRetryAttempt) + ") -- ");
        // Has to be cleared before the delayed call runs, or the guard at the top would turn the
        // retry away.
        m->initializingInterstitial = false;
        m->invoke("InitializeInterstitialAds", delay);
    });
    fullAdmob->onAdOpening.add([me] {
        AdmobManager* m = me.get();
        if (!m) return;
        m->log("xxx Admob geçiş reklamı gösterildi");
        // From here on fullAdmob is the next ad, so IsLoadedInterstitial reports on that one and
        // not on the ad being watched.
        m->InitializeInterstitialAds();
        if (m->appM) m->appM->gecisReklamiAcikMi = true;
    });
    fullAdmob->onAdClosed.add([me] {
        AdmobManager* m = me.get();
        if (!m) return;
        m->log("xxx Admob geçiş reklamı kapatıldı");
        // The flag stays true for one more second after closing, and during that time
        // ShowAppOpenAd still declines.
        m->invoke("InvokeGecisReklamiAcilMiFalseYap", 1);
    });
    if (!fullAdmob->isLoaded()) fullAdmob->loadAd(standardRequest());
}

bool AdmobManager::IsLoadedInterstitial() const {
    return fullAdmob && fullAdmob->isLoaded();
}

void AdmobManager::ShowInterstitial() {
    // An ad that is not ready is only logged. No load starts here, because the load and retry
    // events above already take care of that.
    if (IsLoadedInterstitial())
        fullAdmob->show();
    else
        log("xxx Admob Interstitial Ad not ready");
}

void AdmobManager::InvokeGecisReklamiAcilMiFalseYap() {
    if (appM) appM->gecisReklamiAcikMi = false;
}

// ----- rewarded

void AdmobManager::InitializeRewardedAds() {
    // Follows the same cycle as the interstitial, with its own guard, retry counter and ad object,
    // so trouble in one format does not delay the other.
    if (initializingRewarded) return;
    pl::MobileAds* ads = sdk();
    if (!ads) return;
    initializingRewarded = true;
    release(rewardedAd);
    rewardedAd = ads->createRewardedAd(rewardedId);
    pl::Ref<AdmobManager> me(this);
    rewardedAd->onAdLoaded.add([me] {
        AdmobManager* m = me.get();
        if (!m) return;
        m->log("xxx Admob Ödüllü Reklam Yüklendi");
        m->initializingRewarded = false;
        m->rewardedRetryAttempt = 0;
        m->odulluReklamYukluMu = true;
    });
    rewardedAd->onAdFailedToLoad.add([me](const pl::AdError&) {
        AdmobManager* m = me.get();
        if (!m) return;
        m->log("xxx Admob Ödüllü Reklam Yükleme Başarısız Oldu " +
               pl::toText(m->time().deltaTime()));
        ++m->rewardedRetryAttempt;
        const float delay = retryDelay(m->rewardedRetryAttempt);
        m->initializingRewarded = false;
        m->invoke("InitializeRewardedAds", delay);
    });
    rewardedAd->onAdOpening.add([me] {
        AdmobManager* m = me.get();
        if (!m) return;
        m->log("xxx Admob Ödüllü Reklam Açılıyor");
        m->InitializeRewardedAds();
        m->odulluReklamYukluMu = false;
    });
    rewardedAd->onAdFailedToShow.add([me](const pl::AdError& error) {
        if (AdmobManager* m = me.get())
            m->log("xxx Admob Ödüllü Reklam Görüntülenirken Hata Oluştu - hata: " + error.message);
    });
    rewardedAd->onUserEarnedReward.add([me](const pl::Reward&) {
        AdmobManager* m = me.get();
        if (!m) return;
        m->log("xxx Admob Ödüllü Reklam Tamamen İzlendi");
        // Only notes that the reward is earned; it is paid when the ad closes. An ad closed early
        // never sets this, and its close handler grants nothing.
        m->odulluReklamIzlendiMi = true;
    });
    rewardedAd->onAdClosed.add([me] {
        AdmobManager* m = me.get();
        if (!m) return;
        m->log("xxx Admob Ödüllü Reklam Kapatıldı");
        if (m->odulluReklamIzlendiMi) m->grantReward();
    });
    if (!rewardedAd->isLoaded()) rewardedAd->loadAd(standardRequest());
}

void AdmobManager::grantReward() {
    sceneObj = grantRewardOnScene(engine());
    // Without this reset, the next rewarded ad would pay out on closing even if it was not watched
    // to the end.
    odulluReklamIzlendiMi = false;
}

bool AdmobManager::IsLoadedRewarded() const {
    return rewardedAd && rewardedAd->isLoaded();
}

void AdmobManager::ShowRewardedAd() {
    if (IsLoadedRewarded()) rewardedAd->show();
}

// ----- object search

pl::GameObject* AdmobManager::ObjeBul(std::string objeAd) const {
    return findInActiveScene(engine(), objeAd);
}

pl::GameObject* AdmobManager::ObjeBul2(const std::string& objeAd, pl::GameObject* go) const {
    return findDescendantNamed(go, objeAd);
}

// Built on the first call and shared by all instances. The names passed to invoke() in this class
// also appear here, so a renamed method needs both strings changed.
const pl::OperationTable& AdmobManager::operations() const {
    static const pl::OperationTable table{
        pl::op("ShowAppOpenAd", &AdmobManager::ShowAppOpenAd),
        pl::op("RequestAndLoadAppOpenAd", &AdmobManager::RequestAndLoadAppOpenAd),
        pl::op("RequestAndLoadAndShowAppOpenAd", &AdmobManager::RequestAndLoadAndShowAppOpenAd),
        pl::op("AppOpenDestroy", &AdmobManager::AppOpenDestroy),
        pl::op("InitializeBannerAds", &AdmobManager::InitializeBannerAds),
        pl::op("ShowBanner", &AdmobManager::ShowBanner),
        pl::op("HideBanner", &AdmobManager::HideBanner),
        pl::op("InvokeBannerGoster", &AdmobManager::InvokeBannerGoster),
        pl::op("InitializeInterstitialAds", &AdmobManager::InitializeInterstitialAds),
        pl::op("ShowInterstitial", &AdmobManager::ShowInterstitial),
        pl::op("InvokeGecisReklamiAcilMiFalseYap", &AdmobManager::InvokeGecisReklamiAcilMiFalseYap),
        pl::op("InitializeRewardedAds", &AdmobManager::InitializeRewardedAds),
        pl::op("ShowRewardedAd", &AdmobManager::ShowRewardedAd),
    };
    return table;
}

// Covers the members that refer to engine objects; a new pl::Ref member has to be added here. The
// SDK ad objects are not passed on.
void AdmobManager::remapRefs(const pl::RefRemap& remap) {
    remap(sceneObj);
    remap(appM);
    remap(quelvoM);
}

}  // namespace pellora
