/*
 * Wraps one detail::World and turns its results into the handles that components receive.
 * Colliders and bodies join in the constructor or through the add calls, and leave through the
 * remove calls. Raycasts and fixed steps sync the world first, so both start from where the
 * objects stand now. Trigger reports come last in a step, when component code is free to run.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace pl {

Physics::Physics(Engine& engine) : world_(std::make_unique<detail::World>(engine.log())) {
    // Colliders and bodies that went live before the service existed join now.
    engine.forEachObject([this](GameObject& o) {
        for (const auto& c : o.components()) {
            // Rigidbody::onEnabled adds a body that is enabled later, so only the live ones are
            // picked up here.
            if (!c->isActiveAndEnabled()) continue;
            if (auto* collider = dynamic_cast<Collider*>(c.get()))
                world_->addCollider(*collider);
            else if (auto* body = dynamic_cast<Rigidbody*>(c.get()))
                world_->addBody(*body);
        }
        return true;
    });
}

Physics::~Physics() = default;

Physics* Physics::of(Engine& engine) {
    return engine.services().find<Physics>();
}

Vec3 Physics::gravity() const {
    return world_->gravity();
}

void Physics::setGravity(Vec3 g) {
    world_->setGravity(g);
}

void Physics::addCollider(Collider& c) {
    world_->addCollider(c);
}
void Physics::removeCollider(Collider& c) {
    world_->removeCollider(c);
}
void Physics::addBody(Rigidbody& b) {
    world_->addBody(b);
}
void Physics::removeBody(Rigidbody& b) {
    world_->removeBody(b);
}

std::size_t Physics::colliderCount() const {
    return world_->colliderCount();
}

std::size_t Physics::bodyCount() const {
    return world_->bodyCount();
}

void Physics::syncTransforms() {
    world_->sync();
}

bool Physics::raycast(const Ray& ray, RaycastHit& out, float maxDistance, bool hitTriggers) {
    // Unit length makes distances come out in scene units: with direction (0, 0, 5), a surface 3
    // units away is reported at 3, not 0.6.
    const Vec3 dir = ray.direction.normalized();
    const bool finiteOrigin =
        std::isfinite(ray.origin.x) && std::isfinite(ray.origin.y) && std::isfinite(ray.origin.z);
    // The negated comparison also refuses a NaN distance, which `maxDistance < 0` would let
    // through; zero and infinity pass.
    if (dir.lengthSquared() == 0 || !finiteOrigin || !(maxDistance >= 0)) return false;
    world_->sync();
    detail::World::Hit hit;
    // `out` is written only after a hit, so on a miss it keeps what the caller had in it.
    if (!world_->raycast({ray.origin, dir}, maxDistance, hitTriggers, hit)) return false;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.collider = Ref<Component>(hit.collider);
    out.object = Ref<GameObject>(&hit.collider->gameObject());
    return true;
}

bool Physics::raycastFromScreen(const Camera& camera, Vec2 screenPoint, RaycastHit& out,
                                float maxDistance, bool hitTriggers) {
    return raycast(camera.screenPointToRay(screenPoint), out, maxDistance, hitTriggers);
}

void Physics::fixedStep(Engine&, float dt) {
    world_->sync();
    world_->step(dt);
    reportTriggers();
}

namespace {

// Calls onTriggerBegin on every live component of `self`'s object.
void deliver(const Ref<Collider>& self, const TriggerContact& contact) {
    Collider* c = self.get();
    // An earlier handler in the same round may have destroyed this collider.
    if (!c) return;
    // Handlers may add or remove components, so the loop below runs over its own list of handles
    // rather than the object's.
    std::vector<Ref<Component>> targets;
    for (const auto& comp : c->gameObject().components())
        targets.emplace_back(comp.get());
    // Each handle is resolved just before its call, which skips components that an earlier handler
    // destroyed or disabled.
    for (const auto& t : targets)
        if (Component* comp = t.get(); comp && comp->isActiveAndEnabled())
            comp->onTriggerBegin(contact);
}

// Leaves the contact at its defaults when the other collider is already gone.
TriggerContact contactWith(const Ref<Collider>& other) {
    TriggerContact contact;
    if (Collider* c = other.get()) {
        contact.other = Ref<GameObject>(&c->gameObject());
        contact.otherCollider = Ref<Component>(c);
        contact.otherTag = c->gameObject().tag();
    }
    return contact;
}

}  // namespace

void Physics::reportTriggers() {
    for (const auto& overlap : world_->beganTriggerOverlaps()) {
        // Both sides hear of the other as it was when the contact began.
        const TriggerContact toA = contactWith(overlap.b);
        // Built before the first delivery: if a handler on a's side destroys a, b still gets the
        // tag read here.
        const TriggerContact toB = contactWith(overlap.a);
        deliver(overlap.a, toA);
        deliver(overlap.b, toB);
    }
}

}  // namespace pl
