/*
 * Keeps the ids of the pointers over the control, each id once, and calls SelectPlanePlacer by
 * operation name on `selectplane`.
 */
#include "view/RayKapat.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace pellora {

void RayKapat::onPointerEnter(const pl::PointerEvent& e) {
    if (std::find(over_.begin(), over_.end(), e.pointerId) == over_.end())
        over_.push_back(e.pointerId);
    log("Ray Kapat");
    if (selectplane) engine().callOperation(*selectplane, "SelectPlanePlacer.RayiKapat", {});
}

void RayKapat::onPointerExit(const pl::PointerEvent& e) {
    std::erase(over_, e.pointerId);
    rayOn();
}

void RayKapat::onDisabled() {
    // Without a pointer here no ray was switched off, so disabling must not switch one on.
    if (over_.empty()) return;
    over_.clear();
    rayOn();
}

void RayKapat::rayOn() {
    log("Ray Aç");
    if (selectplane) engine().callOperation(*selectplane, "SelectPlanePlacer.RayiAc", {});
}

}  // namespace pellora
