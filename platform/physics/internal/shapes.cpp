/*
 * Builds a Bullet collision shape from a collider description and an object scale. The entry point
 * rejects a scale or centre that is not finite, then hands over to one builder per kind, which
 * either fills the result or leaves its shape null and sets the problem text. Scale goes into the
 * dimensions themselves, so another scale needs another build.
 */
#include "platform/physics/internal/shapes.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace pl::detail {

// Defined here because the unique_ptr members need the complete Bullet types to delete what they
// own.
BuiltShape::BuiltShape() = default;
BuiltShape::~BuiltShape() = default;
BuiltShape::BuiltShape(BuiltShape&&) noexcept = default;
BuiltShape& BuiltShape::operator=(BuiltShape&&) noexcept = default;

namespace {

constexpr float kMinExtent = 1e-4f;      // flat boxes stay boxes, a hair thick
constexpr float kDefaultMargin = 0.04f;  // Bullet's own default

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vec3 absolute(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

btVector3 bt(Vec3 v) {
    return {v.x, v.y, v.z};
}

void buildBox(const ColliderShape& d, Vec3 scale, BuiltShape& out, std::string& problem) {
    // Mirrored scales give the same box: size 2 at scale -3 makes a half extent of 3.
    const Vec3 half = absolute(pl::scale(d.size, scale)) * 0.5f;
    if (!finite(half)) {
        problem = "has a box size that is not a number";
        return;
    }
    const btVector3 h(std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
                      std::max(half.z, kMinExtent));
    // The margin becomes a quarter of the thinnest half extent, at most 0.04: 0.1 gives 0.025, 1
    // gives 0.04.
    auto box = std::make_unique<btBoxShape>(h);
    // The margin sits inside the box; keep it well inside thin boxes.
    box->setMargin(std::min(kDefaultMargin, 0.25f * std::min({h.x(), h.y(), h.z()})));
    out.shape = std::move(box);
}

void buildSphere(const ColliderShape& d, Vec3 scale, BuiltShape& out, std::string& problem) {
    const Vec3 s = absolute(scale);
    // A sphere has one radius, so the largest axis wins: 0.5 at scale (1, -2, 1) gives 1.
    const float r = d.radius * std::max({s.x, s.y, s.z});
    // For NaN the test `r <= 0` is false, hence the separate finite test.
    if (!std::isfinite(r) || r <= 0) {
        problem = "has a radius that is not positive";
        return;
    }
    out.shape = std::make_unique<btSphereShape>(r);
}

void buildPlane(Vec3 scale, BuiltShape& out) {
    // The plane passes through the object's origin; a negative y scale turns it over.
    out.shape =
        std::make_unique<btStaticPlaneShape>(btVector3(0, scale.y < 0 ? -1.0f : 1.0f, 0), 0.0f);
}

void buildMesh(const ColliderShape& d, Vec3 scale, bool convex, BuiltShape& out,
               std::string& problem) {
    if (!d.mesh || d.mesh->indices.size() < 3) {
        problem = "has no triangles";
        return;
    }
    const auto& verts = d.mesh->vertices;
    const auto& idx = d.mesh->indices;
    std::size_t skipped = 0;
    // Only a warning: with 7 indices the triangle loop below reads two triangles and ignores the
    // last index.
    if (idx.size() % 3 != 0) problem = "has an index count that is not a multiple of 3";
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : verts) {
            const Vec3 p = pl::scale(v, scale);
            // False puts off the bounds update until all points are in; recalcLocalAabb then does
            // it once.
            if (finite(p)) hull->addPoint(bt(p), false);
        }
        hull->recalcLocalAabb();
        hull->setMargin(0.01f);
        if (hull->getNumPoints() < 3) {
            problem = "has too few points for a convex hull";
            return;
        }
        out.shape = std::move(hull);
        return;
    }
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= verts.size() || idx[i + 1] >= verts.size() || idx[i + 2] >= verts.size()) {
            ++skipped;
            continue;
        }
        const Vec3 a = pl::scale(verts[idx[i]], scale), b = pl::scale(verts[idx[i + 1]], scale),
                   c = pl::scale(verts[idx[i + 2]], scale);
        if (!finite(a) || !finite(b) || !finite(c)) {
            ++skipped;
            continue;
        }
        mesh->addTriangle(bt(a), bt(b), bt(c), false);
    }
    if (skipped > 0)
        problem = "has " + std::to_string(skipped) +
                  " triangles with indices out of range or points that are not numbers; they "
                  "are left out";
    if (mesh->getNumTriangles() == 0) {
        problem = "has no usable triangles";
        return;
    }
    // The shape keeps only a pointer to the triangles, so they move into the result and must live
    // as long as it does.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    out.mesh = std::move(mesh);
}

}  // namespace

// Success is a non-null shape, not an empty `problem`: a mesh with some bad triangles returns both
// a shape and a message.
BuiltShape buildShape(const ColliderShape& desc, Vec3 scale, bool convex, std::string& problem) {
    BuiltShape out;
    problem.clear();
    if (!finite(scale) || !finite(desc.center)) {
        problem = "has a scale or centre that is not a number";
        return out;
    }
    switch (desc.kind) {
        case ColliderShape::Kind::Box:
            buildBox(desc, scale, out, problem);
            out.offset = pl::scale(desc.center, scale);
            break;
        case ColliderShape::Kind::Sphere:
            buildSphere(desc, scale, out, problem);
            out.offset = pl::scale(desc.center, scale);
            break;
        case ColliderShape::Kind::Plane:
            // The description's centre plays no part in a plane.
            buildPlane(scale, out);
            break;
        case ColliderShape::Kind::Mesh:
            buildMesh(desc, scale, convex, out, problem);
            break;
    }
    return out;
}

}  // namespace pl::detail
