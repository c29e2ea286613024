#pragma once
// Turns a collider's shape description into the simulation's own shape (internal).

#include <memory>
#include <string>

#include "platform/physics/collider.h"

class btCollisionShape;
class btStridingMeshInterface;

namespace pl::detail {

struct BuiltShape {
    BuiltShape();
    ~BuiltShape();
    BuiltShape(BuiltShape&&) noexcept;
    BuiltShape& operator=(BuiltShape&&) noexcept;

    std::unique_ptr<btCollisionShape> shape;        // null when the settings were unusable
    std::unique_ptr<btStridingMeshInterface> mesh;  // the triangles a mesh shape reads
    Vec3 offset;  // the shape's centre in its object's frame, the object's scale applied
};

// Builds the shape of `desc` at object scale `scale` (scale baked into the shape). `convex`
// asks for the convex hull of a mesh, as moving bodies need. On unusable settings the shape
// is null or partial and `problem` says why (for the log).
BuiltShape buildShape(const ColliderShape& desc, Vec3 scale, bool convex, std::string& problem);

}  // namespace pl::detail
