#pragma once
// The application object's manager, on the object tagged "appObj" beside AdmobManager,
// ChartboostManager and QuelvoAdManager. The object lives for the whole run: a copy brought in
// by a reload of the first scene removes itself. It holds what must outlive a scene: the ad
// configuration and counters, the flags of the launch flow and the current scene's layout
// panels, and it is the ad mediation (the state it shares with the adapters is AdMediation's):
// it picks the network for every banner, interstitial and rewarded request by the remote
// configuration ("/adManager.txt", fetched once per run).

#include <string>

#include "ads/ad_mediation.h"
#include "platform/core/routine.h"
#include "platform/sdk/admob_sdk.h"

namespace pellora {

class AdmobManager;
class ChartboostManager;
class QuelvoAdManager;

class AppManager : public pl::ComponentOf<AppManager, AdMediation> {
    PL_COMPONENT("AppManager");

  public:
    pl::Ref<ChartboostManager> chartboostM;
    float minpix = 110;      // smallest banner height in pixels for the band; fixed
    bool openedapp = false;  // the first-opening screen has restarted the scene
    pl::Ref<AdmobManager> admbM;
    pl::Ref<QuelvoAdManager> quelvoM;
    bool uygulamaAcildiMi = false;  // the opening loading canvas was created in this run

    // Duplicate check, survival across loads, the adapters, the default period.
    void onCreated() override;
    // Starts CheckAds and subscribes to the AdMob SDK's app-state notifier.
    void onFirstEnabled() override;
    // Writes the pause state to the log; nothing else.
    void onApplicationPause(bool paused) override;
    void onDestroyed() override;

    // The app went to the background or came to the foreground.
    void OnAppStateChanged(pl::AppState state);
    // Shows an app-open ad: the one loaded, or loads one and shows it when it arrives.
    void AcilisReklamGoster();
    // A new copy of template `prefGo` under the main canvas, keeping its own local layout.
    void CanvasObjeUcur(pl::GameObject* prefGo);

    // Mediation. An interstitial request: wait panel, every n-th request shows the first ready
    // network, every network without a loaded interstitial loads one, the request counts.
    void GecisReklamGoster() override;
    // A rewarded request: the first ready network shows; AdMob and Chartboost re-load.
    void OdulluReklamGoster() override;
    // Shows the banner of the first ready network of the banner list and hides the others.
    void BannerReklamGoster() override;
    // Hides every banner except that of `istisnaFirma` ("" hides them all).
    void BannerReklamGizle(std::string istisnaFirma) override;
    // True while an AdMob rewarded ad is loaded and has not started opening.
    bool SetTotalOdulluReklamDurumu() override;
    // Fetches the remote ad configuration once and applies the member for this app.
    pl::Routine CheckAds();
    // Lays out the banner band for a banner `bannerpix` pixels high.
    void BantAyarla(float bannerpix) override;

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    bool duplicate_ = false;
    int appStateSubscription_ = 0;
};

}  // namespace pellora
