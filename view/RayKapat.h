#pragma once
// Sits on a control of the play screen: while the pointer is over the control, the active
// creature's tap-to-move is switched off, so touching the control does not also send the
// creature to the touched spot. A control hidden under the finger (the drop button hides
// itself) gets no exit, so hiding it switches the ray on again.

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

namespace pellora {

class RayKapat : public pl::ComponentOf<RayKapat>,
                 public pl::PointerEnterHandler,
                 public pl::PointerExitHandler {
    PL_COMPONENT("RayKapat");

  public:
    pl::Ref<pl::GameObject> selectplane;  // carries the SelectPlanePlacer

    // "Ray Kapat": the creature's ray off.
    void onPointerEnter(const pl::PointerEvent& e) override;
    // "Ray Aç": the creature's ray on again.
    void onPointerExit(const pl::PointerEvent& e) override;
    // Hidden with a pointer over it: as if the pointer left.
    void onDisabled() override;

    void remapRefs(const pl::RefRemap& remap) override { remap(selectplane); }

  private:
    void rayOn();
    std::vector<int> over_;  // pointers over the control
};

}  // namespace pellora
