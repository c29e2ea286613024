/*
 * Enters colliders into the physics world when they are enabled, takes them out when disabled, and
 * describes their settings as a ColliderShape. shape() builds a fresh value on every call, so
 * edited fields show up the next time it is asked for.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace pl {

// entry_ and warnedNoPhysics_ keep their defaults: a copied entry_ would point at the original's
// place in the world.
Collider::Collider(const Collider& o) : Component(o), isTrigger(o.isTrigger) {}

void Collider::onEnabled() {
    if (Physics* p = Physics::of(engine())) {
        p->addCollider(*this);
    } else if (!warnedNoPhysics_) {
        warnedNoPhysics_ = true;
        log("physics: " + std::string(typeName()) + " on " + gameObject().name() +
            " has no Physics service to join; add one with engine.addSystemService");
    }
}

void Collider::onDisabled() {
    // Null when the collider never joined a world, for example because there was no Physics
    // service.
    if (!entry_) return;
    if (Physics* p = Physics::of(engine())) p->removeCollider(*this);
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape PlaneCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Plane;
    return s;
}

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    // New data instead of an edit in place: copies sharing the old mesh keep it, and the changed
    // pointer makes shape() compare unequal.
    auto data = std::make_shared<MeshShapeData>();
    data->vertices = std::move(vertices);
    data->indices = std::move(indices);
    mesh_ = std::move(data);
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = mesh_;
    return s;
}

}  // namespace pl
