#pragma once
// The opening loading canvas: covers the screen while the launch app-open ad is requested. It
// is made once per run and survives scene loads; a copy from a reloaded scene removes itself.
// It hides after 10 seconds at the latest (AdmobManager hides it earlier when the launch ad is
// over).

#include "platform/core/component.h"

namespace pellora {

class AppManager;
class AdmobManager;

class AcilisLoadingCanvas : public pl::ComponentOf<AcilisLoadingCanvas> {
    PL_COMPONENT("AcilisLoadingCanvas");

  public:
    pl::Ref<AppManager> appM;
    pl::Ref<AdmobManager> admobM;
    pl::Ref<pl::GameObject> appObj;

    void onCreated() override;
    // Schedules the 10-second time-out.
    void onFirstEnabled() override;
    // Hides AppManager.acilisLoadingCanvas.
    void AcilisReklamiZamanAsimi();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    bool duplicate_ = false;
};

}  // namespace pellora
