/*
 * Moves the jewel by polling the placement plane's component, found once by tag, for the magnet
 * switch and the active creature's position.
 */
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
    pl::Vec3 target;
    if (!placer->aktifHayvanKonumu(target)) return;
    pl::GameObject& self = gameObject();
    const pl::Vec3 p = self.position();
    // Squared lengths spare a square root. The limit is strict, so a jewel exactly 10 away stays;
    // a 0.02 s frame moves one by 0.2.
    if ((target - p).lengthSquared() < kMagnetReach * kMagnetReach)
        self.setPosition(pl::moveTowards(p, target, kMagnetSpeed * time().deltaTime()));
}

void Jewel::remapRefs(const pl::RefRemap& remap) {
    remap(selectPlaneObj);
    remap(selectPP);
}

}  // namespace pellora
