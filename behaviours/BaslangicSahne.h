#pragma once
// Brings the stored paint colour back: when first enabled, the table's six colours are written
// into the first entries of `arabarengi`, and this object is painted with the entry that
// "CarRenk" names (0 when absent). A stored index outside `arabarengi` paints entry 0.

#include <vector>

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace pellora {

class BaslangicSahne : public pl::ComponentOf<BaslangicSahne> {
    PL_COMPONENT("BaslangicSahne");

  public:
    std::vector<pl::Color> arabarengi;  // at least six; entries 0 to 5 become the table at start

    // Fills the table, reads "CarRenk" and paints this object.
    void onFirstEnabled() override;
};

}  // namespace pellora
