#include "game/Jewel.h"

#include "game/SelectPlanePlacer.h"
#include "platform/core/engine.h"

namespace pellora {

namespace {
constexpr float kMagnetReach = 10;  // scene units
constexpr float kMagnetSpeed = 10;  // scene units per second
}  // namespace

void Jewel::onFirstEnabled() {
    selectPlaneObj = engine().findWithTag("selectPlane");
    selectPP = selectPlaneObj ? selectPlaneObj->getComponent<SelectPlanePlacer>() : nullptr;
}

void Jewel::onFrame() {
    SelectPlanePlacer* placer = selectPP.get();
    if (!placer || !placer->jewelMagnet) return;
    const int a = placer->aktifhayvan;
    if (a < 0 || a >= static_cast<int>(placer->animals.size())) return;
    pl::GameObject* creature = placer->animals[static_cast<std::size_t>(a)].get();
    if (!creature) return;
    pl::GameObject& self = gameObject();
    const pl::Vec3 target = creature->position();
    if (pl::distance(self.position(), target) < kMagnetReach)
        self.setPosition(
            pl::moveTowards(self.position(), target, kMagnetSpeed * time().deltaTime()));
}

void Jewel::remapRefs(const pl::RefRemap& remap) {
    remap(selectPlaneObj);
    remap(selectPP);
}

}  // namespace pellora
