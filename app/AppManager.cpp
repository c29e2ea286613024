/*
 * Fetches the ad configuration, then answers ad requests by walking a list of firm codes in order
 * and handing the request to the first adapter that is ready. The lists start empty and are filled
 * when CheckAds succeeds; a failed fetch leaves them and the interstitial period as they were. The
 * adapters are components of the same object, looked up in onCreated, and each may be absent, so
 * they are tested before use. Separately, app-state changes reported by the ads SDK lead to an
 * app-open ad when the app returns to the foreground.
 */
#include "app/AppManager.h"

#include <memory>

#include "ads/AdmobManager.h"
#include "ads/ChartboostManager.h"
#include "ads/QuelvoAdManager.h"
#include "ads/ad_services.h"
#include "app/WaitPanel.h"
#include "app/ad_config.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/core/signal.h"
#include "platform/net/http_client.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace pellora {

// ----- creation and launch

void AppManager::onCreated() {
    log("xxx AppManager Awake()");
    // The count includes this object, so 1 is the normal case and anything above it means an
    // earlier copy exists.
    if (engine().findAllWithTag("appObj").size() > 1) {
        // A reload of the first scene brought a second copy: the first one stays.
        duplicate_ = true;
        engine().destroy(gameObject());
        return;
    }
    engine().dontDestroyOnLoad(gameObject());
    admbM = getComponent<AdmobManager>();
    chartboostM = getComponent<ChartboostManager>();
    quelvoM = getComponent<QuelvoAdManager>();
    // Set before onFirstEnabled starts the fetch, so a period is in force while the answer is
    // pending and stays if none comes.
    reklamyuzdesi = defaultReklamYuzdesi;
}

void AppManager::onFirstEnabled() {
    // Without this a second copy would fetch the configuration and subscribe again.
    if (duplicate_) return;
    log("xxx AppManager Start()");
    startRoutine(CheckAds());
    if (pl::MobileAds* ads = engine().services().find<pl::MobileAds>()) {
        // whileAlive ties the callback to this component's lifetime, and the returned id is kept
        // so that onDestroyed can end the subscription.
        appStateSubscription_ = ads->subscribeAppStateChanged(pl::whileAlive(
            this, [](AppManager* m, pl::AppState state) { m->OnAppStateChanged(state); }));
    }
}

void AppManager::onApplicationPause(bool paused) {
    log("xxx OnApplicationPause: " + pl::toText(paused));
}

void AppManager::onDestroyed() {
    // 0 stands for no subscription, as in a duplicate or a run without the MobileAds service.
    if (appStateSubscription_ == 0) return;
    if (pl::MobileAds* ads = engine().services().find<pl::MobileAds>())
        ads->unsubscribeAppStateChanged(appStateSubscription_);
    appStateSubscription_ = 0;
}

void AppManager::OnAppStateChanged(pl::AppState state) {
    const bool showing = admbM && admbM->isShowingAppOpenAd;
    log(std::string("xxx OnAppStateChanged - state=") + pl::appStateName(state));
    log("xxx OnAppStateChanged - isShowingAppOpenAd=" + pl::toText(showing));
    log(std::string("App State is ") + pl::appStateName(state));
    // State changes during an app-open ad are dropped, so coming back to the foreground in the
    // middle of one does not request another.
    if (showing) return;
    // The work is handed to the main thread and runs later, so the state is captured by value and
    // the component is reached through whileAlive again.
    auto rest = pl::whileAlive(this, [state](AppManager* m) {
        if (state != pl::AppState::Foreground) return;
        m->log("xxx Foreground");
        m->AcilisReklamGoster();
    });
    if (pl::MobileAds* ads = engine().services().find<pl::MobileAds>())
        ads->runOnMainThread(rest);
    else
        engine().post(rest);
}

void AppManager::AcilisReklamGoster() {
    AdmobManager* admob = admbM.get();
    const bool showing = admob && admob->isShowingAppOpenAd;
    log("xxx  AcilisReklamGoster isShowingAppOpenAd= " + pl::toText(showing));
    // Tested again although OnAppStateChanged did so, because an ad may have opened before the
    // posted work ran, and this method can also be called by name.
    if (showing || !admob) return;
    log("xxx -- !admbM.isShowingAppOpenAd  ");
    if (admob->IsAppOpenAdAvailable()) {
        log("xxx -- AcilisReklamGoster  admbM.IsLoadedAcilis");
        admob->ShowAppOpenAd();
    } else {
        log("xxx -- AcilisReklamGoster !admbM.IsLoadedAcilis ");
        admob->RequestAndLoadAndShowAppOpenAd();
    }
}

void AppManager::CanvasObjeUcur(pl::GameObject* prefGo) {
    if (!prefGo) return;
    engine().instantiate(*prefGo, anacanvas.get(), false);
}

// ----- remote configuration

pl::Routine AppManager::CheckAds() {
    pl::HttpClient* http = httpClient(engine());
    if (!http) {
        log("ads: no HTTP client; the ad configuration is not fetched");
        co_return;
    }
    std::shared_ptr<pl::HttpRequest> request = http->getText(adConfigUrl(engine()));
    co_await pl::until_done(request);
    // A reference into the request; it stays valid because the routine holds the shared pointer
    // until it ends.
    const pl::HttpResult& result = request->result();
    if (result.outcome != pl::HttpOutcome::Ok) {
        log("ads: ad configuration not fetched: " + result.error);
        co_return;
    }
    // An HTTP error status is an answer too: its body is read like any other.
    std::optional<AdConfig> config =
        parseAdConfig(result.body, appPackageId(engine()), defaultReklamYuzdesi, &engine().log());
    // Without a usable configuration for this app the current values stay.
    if (!config) co_return;
    // There is no co_await between these four assignments, so the routine is not suspended with
    // the configuration half applied.
    reklamyuzdesi = config->reklamYuzdesi;
    reklamFirmalariBanner = std::move(config->firmaBanner);
    reklamFirmalariGecis = std::move(config->firmaGecis);
    reklamFirmalariOdullu = std::move(config->firmaOdullu);
}

// ----- mediation

void AppManager::GecisReklamGoster() {
    // The wait panel is expected on the last child of the content area. It is triggered on each
    // request, even when no ad is due.
    if (pl::GameObject* body = bodypanel.get(); body && body->childCount() > 0)
        if (WaitPanel* wait = body->child(body->childCount() - 1)->getComponent<WaitPanel>())
            wait->Geciktir();

    // The counter is tested before it is raised: with a period of 2, counts 0, 2 and 4 are due,
    // which are the first, third and fifth requests. A period of 0 or less makes nothing due and
    // also avoids a division by zero.
    const bool due = reklamyuzdesi > 0 && reklamsayisi % reklamyuzdesi == 0;
    AdmobManager* admob = admbM.get();
    ChartboostManager* chart = chartboostM.get();
    QuelvoAdManager* qv = quelvoM.get();
    // A firm that is not ready is passed over for the next in the list, and the break keeps a
    // request to one interstitial at most.
    for (const std::string& firma : reklamFirmalariGecis) {
        if (firma == "admob" && admob && admob->IsLoadedInterstitial() && due) {
            admob->ShowInterstitial();
            break;
        }
        if (firma == "chart" && chart && chart->IsLoadedInterstitial() && due) {
            chart->ShowInterstitial();
            break;
        }
        if (firma == "qv" && qv && qv->IsLoadedInterstitial() && due) {
            qv->ShowInterstitial();
            break;
        }
    }

    // Runs whether or not an ad was shown and without regard to the firm list, so that each
    // adapter can have an ad loaded for a later request.
    if (admob && !admob->IsLoadedInterstitial()) admob->InitializeInterstitialAds();
    if (chart && !chart->IsLoadedInterstitial()) chart->LoadInterstitial();
    if (qv && !qv->IsLoadedInterstitial()) qv->LoadInterstitial();
    // Requests that showed nothing count too. If no network was ready at count 0 with a period of
    // 2, the next chance comes at count 2.
    ++reklamsayisi;
}

void AppManager::OdulluReklamGoster() {
    AdmobManager* admob = admbM.get();
    ChartboostManager* chart = chartboostM.get();
    // Rewarded requests have no period, so each one may show. The "qv" code matches no branch here
    // and is skipped.
    for (const std::string& firma : reklamFirmalariOdullu) {
        if (firma == "admob" && admob && admob->IsLoadedRewarded()) {
            admob->ShowRewardedAd();
            break;
        }
        if (firma == "chart" && chart && chart->IsLoadedRewarded()) {
            chart->ShowRewardedAd();
            break;
        }
    }
    if (admob && !admob->IsLoadedRewarded()) admob->InitializeRewardedAds();
    if (chart && !chart->IsLoadedRewarded()) chart->LoadRewardedAd();
}

void AppManager::BannerReklamGoster() {
    log("xxx -- BannerReklamGoster  ");
    // The loop walks a copy, so a change to the member list during an adapter call cannot
    // invalidate its iterators.
    const auto firms = reklamFirmalariBanner;
    // The chosen banner is shown before the others are hidden. When no firm is ready the loop ends
    // without hiding anything, so a banner already on screen stays.
    for (const std::string& firma : firms) {
        if (firma == "admob" && admbM && admbM->isBannerLoaded) {
            log("xxx -- BannerReklamGoster admbM.IsLoadedBanner   ");
            admbM->ShowBanner();
            BannerReklamGizle("admob");
            return;
        }
        if (firma == "qv" && quelvoM && quelvoM->IsLoadedBanner()) {
            log("xxx -- BannerReklamGoster admbM.IsLoadedBanner   ");
            quelvoM->ShowBanner();
            BannerReklamGizle("qv");
            return;
        }
    }
}

void AppManager::BannerReklamGizle(std::string istisnaFirma) {
    log("xxx -- BannerReklamGizle  ");
    // The two tests are independent: "qv" spares the in-house banner, "admob" spares AdMob's, and
    // any other code hides both.
    if (istisnaFirma != "qv") {
        log("xxx -- BannerReklamGizle istisnaFirma !=  qv    ");
        if (quelvoM) quelvoM->HideBanner();
    }
    if (istisnaFirma != "admob") {
        log("xxx -- BannerReklamGizle istisnaFirma !=  admob    ");
        if (admbM) admbM->HideBanner();
    }
}

bool AppManager::SetTotalOdulluReklamDurumu() {
    return admbM && admbM->odulluReklamYukluMu;
}

void AppManager::BantAyarla(float bannerpix) {
    // Written as a negation so that NaN, for which every comparison is false, also becomes minpix.
    if (!(bannerpix > minpix)) bannerpix = minpix;
    const int screenHeight = engine().screen().height;
    const float oran = bannerpix / static_cast<float>(screenHeight);
    // Stays 0 when the main canvas is missing or has neither component, which makes the band
    // height 0 as well.
    float canvasHeight = 0;
    if (pl::GameObject* canvas = anacanvas.get()) {
        if (const pl::Canvas* c = canvas->getComponent<pl::Canvas>())
            canvasHeight = c->size().y;
        else if (const pl::RectTransform* r = canvas->getComponent<pl::RectTransform>())
            canvasHeight = r->rect().height;
    }
    // Turns screen pixels into canvas units and adds 2% of the canvas height. A 120-pixel banner
    // on a 2400-pixel screen gives oran 0.05; with a canvas 1920 high, boy is 1920 * 0.07 = 134.4.
    const float boy = canvasHeight * (oran + 0.02f);
    log("ScreenHeight" + pl::toText(screenHeight));
    log("BannerPixel" + pl::toText(bannerpix));
    log("oran" + pl::toText(oran));
    log("boy" + pl::toText(boy));
    // The content area's top offset and the band's height take the same boy, so changing one
    // without the other would make them overlap or leave a gap.
    if (pl::GameObject* body = bodypanel.get())
        if (pl::RectTransform* r = body->getComponent<pl::RectTransform>())
            r->setOffsetMax({0, -boy});
    if (pl::GameObject* band = bantPanel.get())
        if (pl::RectTransform* r = band->getComponent<pl::RectTransform>())
            r->setSizeDelta({r->sizeDelta().x, boy});
}

const pl::OperationTable& AppManager::operations() const {
    // Built once and shared by all instances; the strings are the names other components call
    // these methods by.
    static const pl::OperationTable table{
        pl::op("AcilisReklamGoster", &AppManager::AcilisReklamGoster),
        pl::op("CanvasObjeUcur", &AppManager::CanvasObjeUcur),
        pl::op("GecisReklamGoster", &AppManager::GecisReklamGoster),
        pl::op("OdulluReklamGoster", &AppManager::OdulluReklamGoster),
        pl::op("BannerReklamGoster", &AppManager::BannerReklamGoster),
        pl::op("BannerReklamGizle", &AppManager::BannerReklamGizle),
        pl::op("SetTotalOdulluReklamDurumu", &AppManager::SetTotalOdulluReklamDurumu),
        pl::op("BantAyarla", &AppManager::BantAyarla),
    };
    return table;
}

void AppManager::remapRefs(const pl::RefRemap& remap) {
    // Covers the references inherited from AdMediation as well as those declared in this class; a
    // new Ref member needs its own line here.
    remap(bodypanel);
    remap(bantPanel);
    remap(anacanvas);
    remap(bannerAdsImgObj);
    remap(acilisLoadingCanvas);
    remap(chartboostM);
    remap(admbM);
    remap(quelvoM);
}

}  // namespace pellora
