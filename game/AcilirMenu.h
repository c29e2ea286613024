#pragma once
// A pop-out menu on a user-interface rectangle: opens or closes by setting its size delta,
// downward (height 250 or 0) or sideways (width 250 or 0), without animation.

#include "platform/core/component.h"

namespace pellora {

class AcilirMenu : public pl::ComponentOf<AcilirMenu> {
    PL_COMPONENT("AcilirMenu");

  public:
    bool YandanAcildiMi = false;  // the side menu is open
    bool AcildiMi = false;        // the menu is open

    // Height 250 when closed, 0 when open; the width stays.
    void MenuAcYadaKapat();
    // Width 250 when closed, 0 when open; the height stays.
    void MenuYandanAcYadaKapat();

    const pl::OperationTable& operations() const override;
};

}  // namespace pellora
