#pragma once
// Six paint buttons: each paints the body `govde` in its colour and stores the colour's index
// under "CarRenk", so BaslangicSahne brings it back at the next start.

#include "platform/core/component.h"

namespace pellora {

class ColorChange : public pl::ComponentOf<ColorChange> {
    PL_COMPONENT("ColorChange");

  public:
    pl::Ref<pl::GameObject> govde;  // the body whose colour is changed

    void RenkDegistirBlack();   // index 0, black
    void RenkDegistirGreen();   // index 1, green
    void RenkDegistirYellow();  // index 2, yellow (255, 235, 4)
    void RenkDegistirRed();     // index 3, red
    void RenkDegistirPink();    // index 4, magenta (1, 0, 1)
    void RenkDegistirWhite();   // index 5, white

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override { remap(govde); }

  private:
    // Paints the body in colour `index` of the table and stores the index.
    void paint(int index);
};

}  // namespace pellora
