/*
 * Switches the chasing camera and keeps its target current. On and the per-frame check both look
 * up the shown creature through the same search, and On refuses where the check switches off. The
 * chase itself runs in CameraFollowController, which reads the target set here.
 */
#include "view/FollowViewSwitch.h"

#include "platform/core/engine.h"
#include "platform/math/quat.h"
#include "view/CameraFollowController.h"

namespace pellora {

// Searches direct children in order; a child counts only if it is active itself and carries a
// "Fish2" component.
pl::GameObject* FollowViewSwitch::shownCreature() const {
    if (!selectplane) return nullptr;
    for (pl::GameObject* c : selectplane->children())
        if (c->activeSelf() && c->findComponent("Fish2")) return c;
    return nullptr;
}

void FollowViewSwitch::Toggle() {
    if (on_)
        Off();
    else
        On();
}

void FollowViewSwitch::On() {
    pl::GameObject* target = shownCreature();
    auto* follow = followCamera ? followCamera->getComponent<CameraFollowController>() : nullptr;
    if (!target || !follow) {
        log("view: no creature to follow");
        return;
    }
    // Must come before goal(), which is worked out from this target.
    follow->objectToFollow = target;
    // Start where the chase would end, looking at the creature, so the view does not sweep in.
    followCamera->setPosition(follow->goal());
    const pl::Vec3 look = target->position() - followCamera->position();
    // With a zero offset the camera lands on the creature and has no direction to look, so it
    // keeps its rotation.
    if (look.lengthSquared() > 1e-8f) followCamera->setRotation(pl::Quat::lookRotation(look));
    followCamera->setActive(true);
    on_ = true;
}

void FollowViewSwitch::Off() {
    if (followCamera) followCamera->setActive(false);
    on_ = false;
}

void FollowViewSwitch::onFrame() {
    if (!on_) return;
    auto* follow = followCamera ? followCamera->getComponent<CameraFollowController>() : nullptr;
    pl::GameObject* target = shownCreature();
    if (!follow || !target) {
        Off();
        return;
    }
    // Only the target changes, so the camera glides over to a new creature instead of jumping as
    // in On.
    if (follow->objectToFollow.get() != target) follow->objectToFollow = target;
}

const pl::OperationTable& FollowViewSwitch::operations() const {
    static const pl::OperationTable table{pl::op("Toggle", &FollowViewSwitch::Toggle),
                                          pl::op("On", &FollowViewSwitch::On),
                                          pl::op("Off", &FollowViewSwitch::Off)};
    return table;
}

}  // namespace pellora
