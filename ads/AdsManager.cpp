/*
 * Passes ad calls from a scene on to the AdMediation and QuelvoAdManager components of the object
 * tagged "appObj". The forwarding methods first go through app(), which finds and caches both
 * components, and a call whose target is absent is dropped without an error.
 */
#include "ads/AdsManager.h"

#include "ads/QuelvoAdManager.h"
#include "ads/ad_mediation.h"
#include "platform/core/engine.h"

namespace pellora {

void AdsManager::onCreated() {
    log("xxx AdsManager Awake()");
}

void AdsManager::onFirstEnabled() {
    log("xxx AdsManager Start()");
    app();
    AdMediation* m = appM.get();
    if (!m) return;
    // Replaces whatever panels the mediation held before with those tagged in the engine now.
    m->bantPanel = engine().findWithTag("bantPanel");
    m->bodypanel = engine().findWithTag("bodyPanel");
    m->anacanvas = engine().findWithTag("anaCanvas");
}

AdMediation* AdsManager::app() {
    // The search repeats while appM is empty, so a call made too early is lost but a later one can
    // still succeed.
    if (!appM) {
        if (pl::GameObject* o = engine().findWithTag("appObj")) {
            appObj = o->ref();
            appM = o->getComponent<AdMediation>();
            quelvoM = o->getComponent<QuelvoAdManager>();
        }
    }
    return appM.get();
}

void AdsManager::GecisReklamGoster() {
    if (AdMediation* m = app()) m->GecisReklamGoster();
}

void AdsManager::OdulluReklamGoster() {
    if (AdMediation* m = app()) m->OdulluReklamGoster();
}

bool AdsManager::SetTotalOdulluReklamDurumu() {
    AdMediation* m = app();
    // Without a mediation the answer is false.
    return m && m->SetTotalOdulluReklamDurumu();
}

void AdsManager::BannerReklamGizle() {
    if (AdMediation* m = app()) m->BannerReklamGizle("");
}

void AdsManager::BantAyarla(float bannerpix) {
    if (AdMediation* m = app()) m->BantAyarla(bannerpix);
}

void AdsManager::GecisReklamKapat() {
    // Called only because it fills quelvoM; the result is not needed.
    app();
    if (QuelvoAdManager* q = quelvoM.get()) q->CloseInterstitial();
}

void AdsManager::QuelvoAdsBannerUrlAc() {
    app();
    if (QuelvoAdManager* q = quelvoM.get()) q->OpenBannerUrl();
}

void AdsManager::QuelvoAdsGecisUrlAc() {
    app();
    if (QuelvoAdManager* q = quelvoM.get()) q->OpenGecisUrl();
}

void AdsManager::InvokeQuelvoAdsGecisUrlAc(float sure) {
    // The delayed call is given by name, which has to match the entry in operations().
    invoke("QuelvoAdsGecisUrlAc", sure);
}

pl::GameObject* AdsManager::ObjeBul4(std::string objeAd) {
    // Looks at root objects only, not at their children, and passes over those already being
    // destroyed.
    for (pl::GameObject* root : engine().rootObjects())
        if (root && !root->isDying() && root->name() == objeAd) return root;
    return nullptr;
}

const pl::OperationTable& AdsManager::operations() const {
    static const pl::OperationTable table{
        pl::op("GecisReklamGoster", &AdsManager::GecisReklamGoster),
        pl::op("OdulluReklamGoster", &AdsManager::OdulluReklamGoster),
        pl::op("SetTotalOdulluReklamDurumu", &AdsManager::SetTotalOdulluReklamDurumu),
        pl::op("BannerReklamGizle", &AdsManager::BannerReklamGizle),
        pl::op("BantAyarla", &AdsManager::BantAyarla),
        pl::op("GecisReklamKapat", &AdsManager::GecisReklamKapat),
        pl::op("QuelvoAdsBannerUrlAc", &AdsManager::QuelvoAdsBannerUrlAc),
        pl::op("QuelvoAdsGecisUrlAc", &AdsManager::QuelvoAdsGecisUrlAc),
        pl::op("InvokeQuelvoAdsGecisUrlAc", &AdsManager::InvokeQuelvoAdsGecisUrlAc),
        pl::op("ObjeBul4", &AdsManager::ObjeBul4),
    };
    return table;
}

void AdsManager::remapRefs(const pl::RefRemap& remap) {
    remap(appObj);
    remap(appM);
    remap(quelvoM);
}

}  // namespace pellora
