#include "game/BallLauncher.h"

#include "game/SelectPlanePlacer.h"
#include "platform/core/engine.h"

namespace pellora {

void BallLauncher::Launch() {
    // Made after this frame's per-frame step: a ball made while the buttons are served would
    // take that step before its start-up step has read its scale.
    invoke("Throw", 0);
}

void BallLauncher::Throw() {
    auto* placer = selectPlaneObj ? selectPlaneObj->getComponent<SelectPlanePlacer>() : nullptr;
    pl::Vec3 at;
    if (!ballTemplate || !placer || !placer->aktifHayvanKonumu(at)) {
        log("BallLauncher: no ball template or no active creature; no ball");
        return;
    }
    const float yaw = cam ? cam->eulerAngles().y : 0.0f;
    pl::GameObject& ball = engine().instantiate(*ballTemplate);
    ball.setName("Ball");
    ball.setPosition(at + pl::Vec3{0, rise, 0});
    ball.setRotation(pl::Quat::euler(0, yaw, 0));
    ball.setActive(true);
}

const pl::OperationTable& BallLauncher::operations() const {
    static const pl::OperationTable table{pl::op("Launch", &BallLauncher::Launch),
                                          pl::op("Throw", &BallLauncher::Throw)};
    return table;
}

void BallLauncher::remapRefs(const pl::RefRemap& remap) {
    remap(ballTemplate);
    remap(selectPlaneObj);
    remap(cam);
}

}  // namespace pellora
