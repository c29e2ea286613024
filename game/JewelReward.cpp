/*
 * Polls the active creature's jewel list each frame and pays once when all its references have
 * gone empty. The paid_ latch separates rounds: a live jewel opens it, and the payment closes it.
 * The points are added before the bound event runs.
 */
#include "game/JewelReward.h"

#include <algorithm>

#include "game/Fish2.h"
#include "game/PuanManager.h"
#include "game/SelectPlanePlacer.h"
#include "platform/core/engine.h"

namespace pellora {

void JewelReward::onFrame() {
    auto* placer = selectPlaneObj ? selectPlaneObj->getComponent<SelectPlanePlacer>() : nullptr;
    if (!placer || placer->aktifhayvan < 0 ||
        placer->aktifhayvan >= static_cast<int>(placer->animals.size()))
        return;
    const pl::Ref<pl::GameObject>& active =
        placer->animals[static_cast<std::size_t>(placer->aktifhayvan)];
    const Fish2* creature = active ? active->getComponent<Fish2>() : nullptr;
    // Without the empty test, a list with no jewels would pass for a fully collected one.
    if (!creature || creature->jewelArr.empty()) return;
    const bool anyLeft = std::any_of(creature->jewelArr.begin(), creature->jewelArr.end(),
                                     [](const pl::Ref<pl::GameObject>& j) { return bool(j); });
    if (anyLeft) {
        paid_ = false;  // new jewels to collect
        return;
    }
    if (paid_) return;
    // Closed before the lookup, so a missing PuanManager is logged once and not every frame.
    paid_ = true;
    auto* points = sceneObj ? sceneObj->getComponent<PuanManager>() : nullptr;
    if (!points) {
        log("JewelReward: no PuanManager on the scene object; no reward");
        return;
    }
    // Collected jewels leave empty entries behind, so the list still has its full length: five
    // jewels give five calls.
    for (std::size_t i = 0; i < creature->jewelArr.size(); ++i)
        points->PuanArttir();
    log("JewelReward: all " + std::to_string(creature->jewelArr.size()) + " jewels collected");
    onAllCollected.invoke(engine(), "JewelReward on " + gameObject().name());
}

void JewelReward::remapRefs(const pl::RefRemap& remap) {
    remap(selectPlaneObj);
    remap(sceneObj);
    onAllCollected.remapRefs(remap);
}

}  // namespace pellora
