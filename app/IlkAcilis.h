#pragma once
// The first-opening screen: a loading text, then after 2 seconds a start button whose action
// reloads the scene once per run; in the reloaded scene the screen hides itself at once.

#include "platform/core/component.h"

namespace pellora {

class AppManager;

class IlkAcilis : public pl::ComponentOf<IlkAcilis> {
    PL_COMPONENT("IlkAcilis");

  public:
    pl::Ref<pl::GameObject> startbtn;   // the start button (setting)
    pl::Ref<pl::GameObject> loadintxt;  // the loading text (setting)
    pl::Ref<AppManager> appM;

    void onCreated() override;
    void onFirstEnabled() override;
    // Shows the start button and hides the loading text.
    void ButonAc();
    // Reloads the active scene and marks the app as opened.
    void YenidenBaslat();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;
};

}  // namespace pellora
