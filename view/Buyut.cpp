#include "view/Buyut.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace pellora {

void Buyut::BuyutObj() {
    pl::GameObject& o = gameObject();
    o.setLocalScale(o.localScale() + pl::Vec3{scaleratio, scaleratio, scaleratio});
}

void Buyut::KucultObj() {
    pl::GameObject& o = gameObject();
    const pl::Vec3 next = o.localScale() - pl::Vec3{scaleratio, scaleratio, scaleratio};
    // A hair of tolerance, so that a scale reached by whole steps may end exactly on one step.
    const float floor = scaleratio * (1 - 1e-4f);
    if (next.x < floor || next.y < floor || next.z < floor) return;
    o.setLocalScale(next);
}

void Buyut::onFrame() {
    const auto* input = &engine().services().get<pl::Input>();
    // 1. Exactly two fingers, the first two in the platform's order.
    if (input->touchCount() != 2) return;
    const pl::Touch& a = input->touch(0);
    const pl::Touch& b = input->touch(1);
    const float distance = (a.position - b.position).length();
    // 2. A finger just went down: the pinch starts here.
    if (a.phase == pl::TouchPhase::Began || b.phase == pl::TouchPhase::Began) {
        initialFingersDistance = distance;
        initialScale = gameObject().localScale();
        return;
    }
    // 3. A finger moved: the scale follows the fingers' distance.
    if (a.phase == pl::TouchPhase::Moved || b.phase == pl::TouchPhase::Moved) {
        if (!(initialFingersDistance > 0)) return;  // began on one point: nothing to measure by
        gameObject().setLocalScale(initialScale * (distance / initialFingersDistance));
    }
    // 4. Otherwise nothing.
}

const pl::OperationTable& Buyut::operations() const {
    static const pl::OperationTable table{pl::op("BuyutObj", &Buyut::BuyutObj),
                                          pl::op("KucultObj", &Buyut::KucultObj)};
    return table;
}

}  // namespace pellora
