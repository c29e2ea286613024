#pragma once
// The ad facade of a scene, on the object tagged "sceneObj": the game asks it for an
// interstitial, for a rewarded ad, and whether a rewarded ad is ready.
//
// Stand-in until the mediation lands: requests are logged, no ad is ever shown and no rewarded
// ad is ever ready.

#include "platform/core/component.h"

namespace pellora {

class AdsManager : public pl::ComponentOf<AdsManager> {
  public:
    // Requests an interstitial; returns at once.
    void GecisReklamGoster();
    // Requests a rewarded ad; its reward arrives through PuanManager.OdulluGecisIzlendi.
    void OdulluReklamGoster();
    // True when a rewarded ad is ready to be shown.
    bool SetTotalOdulluReklamDurumu() const;

    const pl::OperationTable& operations() const override;
};

}  // namespace pellora
