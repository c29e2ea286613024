#pragma once
// Builds one part's low-poly, flat-shaded mesh from simple solids placed in creature space:
// ellipsoids, tubes through rings (bodies, legs, necks, tails, cones), slabs extruded from an
// outline (fins, wings, ears) and boxes. Every triangle gets its own three vertices, its face
// normal and one colour (the paint at its centre), so facets read crisply and patterns follow
// the facets. finish() moves the geometry so the part's pivot is its origin.

#include <string>
#include <vector>

#include "content/generator/skin_pattern.h"
#include "platform/math/quat.h"
#include "platform/render/mesh.h"

namespace pellora::gen {

// What colour a face gets.
struct Paint {
    enum class Kind { Skin, Primary, Secondary, Accent, Fin, Fixed };
    Kind kind = Kind::Skin;
    pl::Color color;  // Fixed only
    float shade = 1;  // multiplies the colour (a little darker or lighter than its kind)

    static Paint skin(float shade = 1) { return {Kind::Skin, {}, shade}; }
    static Paint primary(float shade = 1) { return {Kind::Primary, {}, shade}; }
    static Paint secondary(float shade = 1) { return {Kind::Secondary, {}, shade}; }
    static Paint accent(float shade = 1) { return {Kind::Accent, {}, shade}; }
    static Paint fin(float shade = 1) { return {Kind::Fin, {}, shade}; }
    static Paint fixed(pl::Color c) { return {Kind::Fixed, c, 1}; }
};

// A cross-section of a tube: an ellipse around `centre` across the tube's direction, `rx` to the
// side and `ry` toward `up` (zero: worked out from the world's up).
struct Ring {
    pl::Vec3 centre;
    float rx = 0, ry = 0;
    pl::Vec3 up{};
};

class MeshBuilder {
  public:
    explicit MeshBuilder(const SkinPattern& skin) : skin_(&skin) {}

    // One face; turned so that it faces away from `inside`.
    void triangle(pl::Vec3 a, pl::Vec3 b, pl::Vec3 c, const Paint& paint, pl::Vec3 inside);
    void quad(pl::Vec3 a, pl::Vec3 b, pl::Vec3 c, pl::Vec3 d, const Paint& paint, pl::Vec3 inside);

    // An ellipsoid of `radii` (along its own x, y, z), turned by `turn`.
    void ellipsoid(pl::Vec3 centre, pl::Vec3 radii, int rings, int segments, const Paint& paint,
                   pl::Quat turn = pl::Quat::identity());
    // A tube through `rings` with `sides` sides. Ends are closed with a cap that bulges out by
    // `capStart` / `capEnd` times the end ring's size (0: flat). A ring of radius 0 is a tip.
    void tube(const std::vector<Ring>& rings, int sides, const Paint& paint, float capStart = 0.3f,
              float capEnd = 0.3f);
    // A cone from a round base to a point.
    void cone(pl::Vec3 base, pl::Vec3 tip, float radius, int sides, const Paint& paint);
    // A flat plate: `outline` (star-shaped around its mean point) laid out on axes `u` and `v`
    // from `origin`, `thickness` thick across them.
    void slab(const std::vector<pl::Vec2>& outline, pl::Vec3 origin, pl::Vec3 u, pl::Vec3 v,
              float thickness, const Paint& paint);
    // A box of half sizes `half`, turned by `turn`.
    void box(pl::Vec3 centre, pl::Vec3 half, const Paint& paint,
             pl::Quat turn = pl::Quat::identity());

    int triangleCount() const { return static_cast<int>(positions_.size() / 3); }
    bool empty() const { return positions_.empty(); }
    // The mesh with `pivot` as its origin.
    pl::Mesh finish(const std::string& name, pl::Vec3 pivot) const;

  private:
    pl::Color colorOf(const Paint& paint, pl::Vec3 at, pl::Vec3 normal) const;

    const SkinPattern* skin_;
    std::vector<pl::Vec3> positions_;
    std::vector<pl::Vec3> normals_;
    std::vector<pl::Color> colors_;
};

}  // namespace pellora::gen
