#pragma once
// The ad facade of a scene, on the object tagged "sceneObj": the game asks it for an
// interstitial, for a rewarded ad and whether a rewarded ad is ready, and it forwards to the
// application object's AdMediation, which picks the network. Before its first frame it
// points the application object's layout references at this scene's panels.

#include <string>

#include "platform/core/component.h"

namespace pellora {

class AdMediation;
class QuelvoAdManager;

class AdsManager : public pl::ComponentOf<AdsManager> {
    PL_COMPONENT("AdsManager");

  public:
    pl::Ref<pl::GameObject> appObj;  // the application object
    pl::Ref<AdMediation> appM;
    pl::Ref<QuelvoAdManager> quelvoM;

    void onCreated() override;
    // Finds the application object and re-points its layout references to this scene.
    void onFirstEnabled() override;

    // Requests an interstitial; returns at once.
    void GecisReklamGoster();
    // Requests a rewarded ad; its reward arrives through PuanManager.OdulluGecisIzlendi.
    void OdulluReklamGoster();
    // True when a rewarded ad is ready to be shown.
    bool SetTotalOdulluReklamDurumu();
    // Hides every banner.
    void BannerReklamGizle();
    // Lays out the banner band for a banner `bannerpix` pixels high.
    void BantAyarla(float bannerpix);
    // Closes the in-house interstitial.
    void GecisReklamKapat();
    void QuelvoAdsBannerUrlAc();
    void QuelvoAdsGecisUrlAc();
    // QuelvoAdsGecisUrlAc after `sure` seconds.
    void InvokeQuelvoAdsGecisUrlAc(float sure);
    // The first root object of the active scene named `objeAd`, or null.
    pl::GameObject* ObjeBul4(std::string objeAd);

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    // Looks the application object up if not yet (a call may come before the first frame).
    AdMediation* app();
};

}  // namespace pellora
