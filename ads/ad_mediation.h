#pragma once
// The ad mediation as the ad components see it, on the application object (tagged "appObj"):
// the state that the mediation and the networks' adapters share, and the requests that the
// adapters and a scene's facade send to it. The application's manager is the mediation: it
// derives from this class and picks the network for every request, so the ads never name it.
//
// Firm codes in the lists: "admob", "chart" and "qv", compared exactly; any other is skipped.

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace pellora {

class AdMediation : public pl::Component {
  public:
    // The layout the banners and interstitials are placed in; a scene's facade re-points the
    // first three at its own panels.
    pl::Ref<pl::GameObject> bodypanel;            // content area; its last child has the WaitPanel
    pl::Ref<pl::GameObject> bantPanel;            // the banner band at the top
    pl::Ref<pl::GameObject> anacanvas;            // the main canvas
    pl::Ref<pl::GameObject> bannerAdsImgObj;      // the in-house banner picture
    pl::Ref<pl::GameObject> acilisLoadingCanvas;  // the opening loading canvas

    int defaultReklamYuzdesi = 2;  // default interstitial period; fixed
    int reklamyuzdesi = 0;         // current interstitial period: every n-th request may show
    int reklamsayisi = 0;          // interstitial requests so far in this run (a setting)
    std::vector<std::string> reklamFirmalariBanner;  // firm codes for banners, preferred first
    std::vector<std::string> reklamFirmalariGecis;   // firm codes for interstitials
    std::vector<std::string> reklamFirmalariOdullu;  // firm codes for rewarded ads
    bool gecisReklamiAcikMi = false;                 // an interstitial of any network is open

    // An interstitial request: every n-th request shows the first ready network.
    virtual void GecisReklamGoster() = 0;
    // A rewarded request: the first ready network shows.
    virtual void OdulluReklamGoster() = 0;
    // Shows the banner of the first ready network of the banner list and hides the others.
    virtual void BannerReklamGoster() = 0;
    // Hides every banner except that of `istisnaFirma` ("" hides them all).
    virtual void BannerReklamGizle(std::string istisnaFirma) = 0;
    // True while a rewarded ad is ready to be shown.
    virtual bool SetTotalOdulluReklamDurumu() = 0;
    // Lays out the banner band for a banner `bannerpix` pixels high.
    virtual void BantAyarla(float bannerpix) = 0;
};

}  // namespace pellora
