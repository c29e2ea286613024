#pragma once
// Shows one panel of the play screen at a time; panel 0 is the game panel.

#include <vector>

#include "platform/core/component.h"

namespace pellora {

class PanelManager : public pl::ComponentOf<PanelManager> {
    PL_COMPONENT("PanelManager");

  public:
    std::vector<pl::Ref<pl::GameObject>> panellerObj;  // the screen's panels

    // Hides every panel, in order, then shows panel `index`. An index outside the list is
    // logged and ignored.
    void PanelOneGetir(int index);

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;
};

}  // namespace pellora
