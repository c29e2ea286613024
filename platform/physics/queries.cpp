// Questions asked of the world: raycasts and trigger overlaps.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/internal/world.h"

namespace pl::detail {

namespace {

bool alive(const btCollisionObject& o) {
    if (const ColliderEntry* e = World::colliderOf(o)) return static_cast<bool>(e->ref);
    if (const BodyEntry* b = World::bodyOf(o)) return !b->parts.empty();
    return false;
}

// The nearest hit among the objects a ray may meet; remembers which part of a body it was.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!alive(o)) return false;
        if (const ColliderEntry* e = World::colliderOf(o)) {
            if (e->plane) return false;  // planes are met exactly, outside Bullet
            if (e->trigger && !hitTriggers) return false;
        }
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    bool hitTriggers;
    int child = -1;
};

// The colliders that really touch one trigger: Bullet's candidates come from bounding boxes,
// so only contact points at or inside the surface count.
struct TriggerCallback : btCollisionWorld::ContactResultCallback {
    explicit TriggerCallback(const btCollisionObject& trigger) : self(&trigger) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return &o != self && alive(o) && World::unrelated(*self, o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == self ? w1 : w0;
        Collider* c = World::colliderAt(*other->getCollisionObject(), other->m_index);
        if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
    const btCollisionObject* self;
    std::vector<Collider*> found;  // in the order they were met
};

// The span [t0, t1] of the ray inside the box [lo, hi]; false when it misses.
bool spanInBox(const Ray& ray, Vec3 lo, Vec3 hi, float& t0, float& t1) {
    t0 = 0;
    t1 = std::numeric_limits<float>::infinity();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float l[3] = {lo.x, lo.y, lo.z};
    const float h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < l[i] || o[i] > h[i]) return false;
            continue;
        }
        float a = (l[i] - o[i]) / d[i], b = (h[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

bool World::raycast(const Ray& ray, float maxDistance, bool hitTriggers, Hit& out) const {
    float best = maxDistance;
    bool found = false;

    // Planes are infinite: met exactly here, not through a ray of some finite length.
    for (const auto& e : colliders_) {
        if (e->placement != Placement::Standalone || !e->plane || !e->ref) continue;
        if (e->trigger && !hitTriggers) continue;
        const Vec3 n = e->placedRotation * Vec3{0, e->builtScale.y < 0 ? -1.0f : 1.0f, 0};
        const float facing = dot(n, ray.direction);
        if (std::fabs(facing) < 1e-8f) continue;
        const float t = dot(e->placedPosition - ray.origin, n) / facing;
        if (!(t >= 0) || t > best) continue;
        best = t;
        found = true;
        out.distance = t;
        out.point = ray.at(t);
        out.normal = facing < 0 ? n : -n;
        out.collider = e->collider;
    }

    // Everything else through Bullet, with the ray cut to the bounds of what is there so the
    // hit keeps its precision however far the ray may reach.
    bool any = false;
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    auto grow = [&](const btCollisionObject* o) {
        const btBroadphaseProxy* p = o ? o->getBroadphaseHandle() : nullptr;
        if (!p) return;
        if (!any) {
            lo = p->m_aabbMin;
            hi = p->m_aabbMax;
            any = true;
        } else {
            lo.setMin(p->m_aabbMin);
            hi.setMax(p->m_aabbMax);
        }
    };
    for (const auto& e : colliders_)
        if (e->placement == Placement::Standalone && !e->plane) grow(e->object.get());
    for (const auto& b : bodies_)
        if (b->inWorld && !b->parts.empty()) grow(b->body.get());
    float t0 = 0, t1 = 0;
    if (!any || !spanInBox(ray, fromBt(lo), fromBt(hi), t0, t1) || t0 > best) return found;
    const float length = std::min(best, t1 + 0.01f);
    if (!(length > 0)) return found;
    const btVector3 from = toBt(ray.origin), to = toBt(ray.at(length));
    RayCallback cb(from, to, hitTriggers);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.m_collisionObject) return found;
    const float t = static_cast<float>(cb.m_closestHitFraction) * length;
    if (t > best) return found;
    Collider* c = colliderAt(*cb.m_collisionObject, cb.child);
    if (!c) return found;
    Vec3 n = fromBt(cb.m_hitNormalWorld).normalized();
    if (dot(n, ray.direction) > 0) n = -n;
    out.distance = t;
    out.point = ray.at(t);
    out.normal = n;
    out.collider = c;
    return true;
}

std::vector<World::Overlap> World::beganTriggerOverlaps() {
    std::vector<Overlap> now;
    std::vector<ContactTracker::Pair> keys;
    for (const auto& e : colliders_) {
        if (e->placement != Placement::Standalone || !e->trigger || !e->ref) continue;
        TriggerCallback cb(*e->object);
        world_->contactTest(e->object.get(), cb);
        for (Collider* other : cb.found) {
            if (!other->entry_) continue;
            now.push_back({e->ref, Ref<Collider>(other)});
            keys.emplace_back(e->key, other->entry_->key);
        }
    }
    std::vector<Overlap> began;
    for (std::size_t i : contacts_.update(keys))
        began.push_back(now[i]);
    return began;
}

}  // namespace pl::detail
