#pragma once
// The wait panel, the last child of the content area: shown for 1.2 seconds before its first
// frame and on every interstitial request.

#include "platform/core/component.h"

namespace pellora {

class WaitPanel : public pl::ComponentOf<WaitPanel> {
    PL_COMPONENT("WaitPanel");

  public:
    void onFirstEnabled() override;
    // Shows the panel and hides it again 1.2 s later.
    void Geciktir();
    void WaitEnded();

    const pl::OperationTable& operations() const override;
};

}  // namespace pellora
