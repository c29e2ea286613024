#include "view/RayKapat.h"

#include "platform/core/engine.h"

namespace pellora {

void RayKapat::onPointerEnter(const pl::PointerEvent&) {
    log("Ray Kapat");
    if (selectplane) engine().callOperation(*selectplane, "SelectPlanePlacer.RayiKapat", {});
}

void RayKapat::onPointerExit(const pl::PointerEvent&) {
    log("Ray Aç");
    if (selectplane) engine().callOperation(*selectplane, "SelectPlanePlacer.RayiAc", {});
}

}  // namespace pellora
