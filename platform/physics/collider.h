#pragma once
// Colliders: the shapes physics sees on a scene object. A collider follows its object's world
// placement and scale. It belongs to the Rigidbody on its object or on the nearest ancestor
// that has one, and then moves with that body; without a body it stays wherever its object is
// put. A trigger collider never pushes anything: it reports the colliders that begin to overlap
// it (onTriggerBegin on the components of both objects).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace pl {

namespace detail {
struct ColliderEntry;
class World;
}  // namespace detail

// Triangles for a MeshCollider, in the object's local frame: three indices per triangle.
struct MeshShapeData {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

// What a collider gives the physics world, in its object's local frame before the object's
// scale. Meshes compare by identity: setMesh makes new data.
struct ColliderShape {
    enum class Kind : std::uint8_t { Box, Sphere, Plane, Mesh };
    Kind kind = Kind::Box;
    Vec3 center;                                // box and sphere: local centre
    Vec3 size = Vec3::one();                    // box: full edge lengths
    float radius = 0.5f;                        // sphere
    std::shared_ptr<const MeshShapeData> mesh;  // mesh
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
  public:
    bool isTrigger = false;  // reports overlaps instead of colliding

    Collider() = default;
    Collider(const Collider& o);  // copies the settings; the copy joins the world on its own

    // The current shape; the world rebuilds its copy when this or the object's scale changes.
    virtual ColliderShape shape() const = 0;

    // Joins the physics world; leaves it (destruction disables first).
    void onEnabled() override;
    void onDisabled() override;

  private:
    friend class detail::World;
    detail::ColliderEntry* entry_ = nullptr;  // set while the collider is in a physics world
    bool warnedNoPhysics_ = false;
};

// A box of `size` around `center`, turned and scaled with its object.
class BoxCollider : public ComponentOf<BoxCollider, Collider> {
    PL_COMPONENT("BoxCollider");

  public:
    Vec3 center;              // local units
    Vec3 size = Vec3::one();  // full edge lengths, local units
    ColliderShape shape() const override;
};

// A sphere; its radius grows with the largest axis of its object's scale.
class SphereCollider : public ComponentOf<SphereCollider, Collider> {
    PL_COMPONENT("SphereCollider");

  public:
    Vec3 center;          // local units
    float radius = 0.5f;  // local units
    ColliderShape shape() const override;
};

// An infinite plane through the object's position with the object's up axis as its normal
// (flipped by a negative y scale). It never moves with a dynamic body.
class PlaneCollider : public ComponentOf<PlaneCollider, Collider> {
    PL_COMPONENT("PlaneCollider");

  public:
    ColliderShape shape() const override;
};

// Triangles in the object's local frame. On a dynamic body the convex hull of the vertices is
// used, since a moving concave mesh cannot be simulated.
class MeshCollider : public ComponentOf<MeshCollider, Collider> {
    PL_COMPONENT("MeshCollider");

  public:
    // Replaces the triangles: three indices per triangle into `vertices`.
    void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    // The current triangles (null before setMesh).
    const std::shared_ptr<const MeshShapeData>& mesh() const { return mesh_; }
    ColliderShape shape() const override;

  private:
    std::shared_ptr<const MeshShapeData> mesh_;  // shared by template copies; never changed
};

}  // namespace pl
