#pragma once
// A jewel copy (tag "jewel"). While the jewel magnet is on, a jewel near the active creature
// glides to it at 10 units per second; the creature itself collects it (Fish2).

#include "platform/core/component.h"

namespace pellora {

class SelectPlanePlacer;

class Jewel : public pl::ComponentOf<Jewel> {
    PL_COMPONENT("Jewel");

  public:
    pl::Ref<pl::GameObject> selectPlaneObj;  // found at start by the tag "selectPlane"
    pl::Ref<SelectPlanePlacer> selectPP;     // its animals, aktifhayvan and jewelMagnet

    // Finds the placement plane.
    void onFirstEnabled() override;
    // Glides toward the active creature while the magnet is on and it is within 10.
    void onFrame() override;

    void remapRefs(const pl::RefRemap& remap) override;
};

}  // namespace pellora
