/*
 * Each frame renews the target if it is close, then turns the fish, then pushes it; without a body
 * it faces -x and gets no push.
 */
#include "game/Fish.h"

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace pellora {

namespace {
constexpr float kRetargetDistance = 30;
constexpr float kTargetSpread = 80;  // the target lies within 1/80 of the origin
constexpr float kLookAhead = 2000;
constexpr float kPushForce = 0.5f;
}  // namespace

void Fish::onFirstEnabled() {
    body = getComponent<pl::Rigidbody>();
    // A distance of zero makes the first frame draw a real target.
    Target = gameObject().position();
}

void Fish::onFrame() {
    pl::GameObject& self = gameObject();
    const pl::Vec3 pos = self.position();
    if (pl::distance(Target, pos) < kRetargetDistance) {
        const float a = random().insideUnitCircle().x;
        const float b = random().insideUnitCircle().y;
        Target = {a / kTargetSpread, 0, b / kTargetSpread};
    }
    const pl::Vec3 v = body ? body->velocity() : pl::Vec3{};
    const pl::Vec3 d = v.length() >= 1 ? v : pl::Vec3{-1, 0, 0};
    self.lookAt({pos.x + kLookAhead * d.x, 0, pos.z + kLookAhead * d.z}, pl::Vec3::up());
    // Normalized before the height is dropped: an offset of {3, -4, 0} gives n.x = 0.6 and a push
    // of 0.3.
    const pl::Vec3 n = (Target - pos).normalized();
    if (body) body->addForce({kPushForce * n.x, 0, kPushForce * n.z}, pl::ForceMode::Force);
}

void Fish::remapRefs(const pl::RefRemap& remap) {
    remap(body);
}

}  // namespace pellora
