/*
 * Turns simple solids into coloured triangles. Each solid works out its corner points and passes
 * faces to triangle(), directly or through quad(), together with a point on the inner side;
 * triangle() settles the winding, normal and colour, so the solids need not care about corner
 * direction. The results pile up in three arrays of equal length, and finish() copies them into a
 * mesh. The skin pattern is held by pointer and must outlive the adding of faces.
 */
#include "content/generator/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "content/generator/gen_random.h"
#include "platform/math/scalar.h"

namespace pellora::gen {

namespace {

// A small steady brightness change per face, so flat facets look cut by hand.
float faceJitter(pl::Vec3 c) {
    // Rounding the scaled centre to whole numbers gives the same face the same value on each
    // build, with no state kept.
    const std::uint64_t h = mixInts(static_cast<std::int64_t>(std::lround(c.x * 97)),
                                    static_cast<std::int64_t>(std::lround(c.y * 89)),
                                    static_cast<std::int64_t>(std::lround(c.z * 83)), 7);
    // The top 24 bits make a fraction below 1, so the factor runs from 0.955 to about 1.045.
    return 0.955f + 0.09f * static_cast<float>(h >> 40) / static_cast<float>(1u << 24);
}

// Side and up directions across a tube's direction `t`.
void crossAxes(pl::Vec3 t, pl::Vec3 upHint, pl::Vec3& side, pl::Vec3& up) {
    pl::Vec3 ref = upHint.lengthSquared() > 1e-8f ? upHint.normalized() : pl::Vec3::up();
    // Within about 23 degrees of the tube's direction the hint leaves too little across it to
    // normalize steadily. A vertical tube therefore takes forward as its reference, and one
    // running along z takes up.
    if (std::fabs(dot(ref, t)) > 0.92f)
        ref = std::fabs(t.z) < 0.9f ? pl::Vec3::forward() : pl::Vec3::up();
    up = (ref - t * dot(ref, t)).normalized();
    side = cross(up, t).normalized();
}

}  // namespace

pl::Color MeshBuilder::colorOf(const Paint& paint, pl::Vec3 at, pl::Vec3 normal) const {
    const CreatureColors& c = skin_->colors;
    pl::Color out;
    switch (paint.kind) {
        case Paint::Kind::Skin:
            out = skin_->at(at, normal);
            break;
        case Paint::Kind::Primary:
            out = c.primary;
            break;
        case Paint::Kind::Secondary:
            out = c.secondary;
            break;
        case Paint::Kind::Accent:
            out = c.accent;
            break;
        case Paint::Kind::Fin:
            out = mixColor(skin_->at(at, normal), c.secondary, 0.35f);
            break;
        case Paint::Kind::Fixed:
            out = paint.color;
            break;
    }
    // The jitter applies to fixed colours too. A shade of 0.8 ends up between about 0.764 and
    // 0.836.
    return shadeColor(out, paint.shade * faceJitter(at));
}

void MeshBuilder::triangle(pl::Vec3 a, pl::Vec3 b, pl::Vec3 c, const Paint& paint,
                           pl::Vec3 inside) {
    pl::Vec3 n = cross(b - a, c - a);
    if (n.lengthSquared() < 1e-14f) return;  // degenerate: nothing to see
    const pl::Vec3 centre = (a + b + c) / 3.0f;
    // Swapping two corners and negating the normal together keeps winding and normal in agreement.
    if (dot(n, centre - inside) < 0) {
        std::swap(b, c);
        n = -n;
    }
    n = n.normalized();
    const pl::Color col = colorOf(paint, centre, n);
    for (pl::Vec3 p : {a, b, c}) {
        positions_.push_back(p);
        normals_.push_back(n);
        colors_.push_back(col);
    }
}

// Corners go around the edge in order. Each half is turned and coloured on its own, so the two may
// differ slightly in shade.
void MeshBuilder::quad(pl::Vec3 a, pl::Vec3 b, pl::Vec3 c, pl::Vec3 d, const Paint& paint,
                       pl::Vec3 inside) {
    triangle(a, b, c, paint, inside);
    triangle(a, c, d, paint, inside);
}

void MeshBuilder::ellipsoid(pl::Vec3 centre, pl::Vec3 radii, int rings, int segments,
                            const Paint& paint, pl::Quat turn) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    // Row 0 is the bottom pole and row `rings` the top one. Scaling comes before turning, so the
    // radii follow the ellipsoid's own axes.
    auto point = [&](int r, int s) {
        const float v = static_cast<float>(r) / static_cast<float>(rings) * pl::kPi;
        const float a = static_cast<float>(s) / static_cast<float>(segments) * 2 * pl::kPi;
        const pl::Vec3 unit{std::sin(v) * std::cos(a), -std::cos(v), std::sin(v) * std::sin(a)};
        return centre + turn * scale(unit, radii);
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const pl::Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1),
                           d = point(r + 1, s);
            // At a pole two corners of the quad coincide, so one triangle is enough. With 4 rings
            // and 6 segments that makes 6 + 24 + 6 = 36 triangles.
            if (r == 0)
                triangle(a, c, d, paint, centre);
            else if (r == rings - 1)
                triangle(a, b, c, paint, centre);
            else
                quad(a, b, c, d, paint, centre);
        }
}

void MeshBuilder::tube(const std::vector<Ring>& rings, int sides, const Paint& paint,
                       float capStart, float capEnd) {
    const std::size_t n = rings.size();
    if (n < 2) return;
    sides = std::max(sides, 3);
    std::vector<std::vector<pl::Vec3>> pts(n);
    std::vector<pl::Vec3> dirs(n);
    for (std::size_t i = 0; i < n; ++i) {
        // An inner ring faces along the line between its two neighbours, which splits the bend
        // evenly; an end ring uses its only neighbour.
        const pl::Vec3 prev = rings[i == 0 ? 0 : i - 1].centre;
        const pl::Vec3 next = rings[i + 1 < n ? i + 1 : n - 1].centre;
        pl::Vec3 t = (next - prev).normalized();
        if (t.lengthSquared() < 0.5f) t = pl::Vec3::forward();
        dirs[i] = t;
        pl::Vec3 side, up;
        crossAxes(t, rings[i].up, side, up);
        for (int k = 0; k < sides; ++k) {
            // The half step turns flat sides, not corners, toward side and up: 4 sides put corners
            // at 45, 135, 225 and 315 degrees.
            const float a =
                (static_cast<float>(k) + 0.5f) / static_cast<float>(sides) * 2 * pl::kPi;
            pts[i].push_back(rings[i].centre + side * (std::cos(a) * rings[i].rx) +
                             up * (std::sin(a) * rings[i].ry));
        }
    }
    auto isTip = [&](std::size_t i) { return rings[i].rx < 1e-4f && rings[i].ry < 1e-4f; };
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const pl::Vec3 inside = (rings[i].centre + rings[i + 1].centre) * 0.5f;
        for (int k = 0; k < sides; ++k) {
            const int k1 = (k + 1) % sides;
            const pl::Vec3 a = pts[i][k], b = pts[i][k1], c = pts[i + 1][k1], d = pts[i + 1][k];
            if (isTip(i))
                triangle(rings[i].centre, c, d, paint, inside);
            else if (isTip(i + 1))
                triangle(a, b, rings[i + 1].centre, paint, inside);
            else
                quad(a, b, c, d, paint, inside);
        }
    }
    // Caps: a fan to a point pushed out along the tube's direction.
    auto cap = [&](std::size_t i, float bulge, float sign) {
        // A tip is closed already, and a negative bulge leaves the end open.
        if (isTip(i) || bulge < 0) return;
        const float size = std::max(rings[i].rx, rings[i].ry);
        // With radii 0.2 and 0.1 and a bulge of 0.3, the apex lies 0.06 beyond the ring's centre.
        const pl::Vec3 apex = rings[i].centre + dirs[i] * (sign * bulge * size);
        const pl::Vec3 inside = rings[i].centre - dirs[i] * (sign * std::max(size, 1e-3f));
        for (int k = 0; k < sides; ++k)
            triangle(pts[i][k], pts[i][(k + 1) % sides], apex, paint, inside);
    };
    cap(0, capStart, -1);
    cap(n - 1, capEnd, 1);
}

void MeshBuilder::cone(pl::Vec3 base, pl::Vec3 tip, float radius, int sides, const Paint& paint) {
    tube({{base, radius, radius}, {tip, 0, 0}}, sides, paint, 0, 0);
}

void MeshBuilder::slab(const std::vector<pl::Vec2>& outline, pl::Vec3 origin, pl::Vec3 u,
                       pl::Vec3 v, float thickness, const Paint& paint) {
    const std::size_t n = outline.size();
    if (n < 3) return;
    const pl::Vec3 normal = cross(u, v).normalized();
    const pl::Vec3 off = normal * (std::max(thickness, 1e-3f) * 0.5f);
    pl::Vec2 mean;
    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        mean = mean + outline[i];
        const pl::Vec2 a = outline[i], b = outline[(i + 1) % n];
        // Adds up twice the signed area; only its sign is used. A counter-clockwise unit square
        // gives 2, the same square clockwise -2.
        area += a.x * b.y - b.x * a.y;
    }
    mean = mean / static_cast<float>(n);
    auto at = [&](pl::Vec2 p) { return origin + u * p.x + v * p.y; };
    const pl::Vec3 mid = at(mean);
    for (std::size_t i = 0; i < n; ++i) {
        const pl::Vec3 a = at(outline[i]), b = at(outline[(i + 1) % n]);
        // Both faces are fans around the mean point, each taking a point beyond the opposite face
        // as its inside.
        triangle(mid + off, a + off, b + off, paint, mid - off * 4);
        triangle(mid - off, a - off, b - off, paint, mid + off * 4);
        // The rim: outward is to the right of the edge for a counter-clockwise outline.
        const pl::Vec2 e = outline[(i + 1) % n] - outline[i];
        // The bottom edge (1, 0) of a counter-clockwise square gives (0, -1), pointing away from
        // it.
        pl::Vec2 out2{e.y, -e.x};
        if (area < 0) out2 = out2 * -1.0f;
        const pl::Vec3 outward = (u * out2.x + v * out2.y).normalized();
        const pl::Vec3 edgeMid = (a + b) * 0.5f;
        // The inner point comes from the edge itself, not the mean, so notches in the outline also
        // face the right way.
        quad(a - off, b - off, b + off, a + off, paint, edgeMid - outward);
    }
}

void MeshBuilder::box(pl::Vec3 centre, pl::Vec3 half, const Paint& paint, pl::Quat turn) {
    auto p = [&](float x, float y, float z) {
        return centre + turn * pl::Vec3{x * half.x, y * half.y, z * half.z};
    };
    const float s[2] = {-1, 1};
    // One axis is held at -1 or 1 while the other two run around the face, giving six quads.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : s) {
            pl::Vec3 c[4];
            const float q[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int k = 0; k < 4; ++k) {
                const float a = q[k][0], b = q[k][1];
                c[k] = axis == 0 ? p(sign, a, b) : axis == 1 ? p(a, sign, b) : p(a, b, sign);
            }
            quad(c[0], c[1], c[2], c[3], paint, centre);
        }
}

pl::Mesh MeshBuilder::finish(const std::string& name, pl::Vec3 pivot) const {
    pl::Mesh m;
    m.name = name;
    m.positions.reserve(positions_.size());
    // Colours were picked at the unshifted positions, so the choice of pivot does not move the
    // pattern.
    for (const pl::Vec3& p : positions_)
        m.positions.push_back(p - pivot);
    m.normals = normals_;
    m.colors = colors_;
    m.indices.resize(positions_.size());
    // No vertices are shared, so the indices simply count up.
    for (std::size_t i = 0; i < positions_.size(); ++i)
        m.indices[i] = static_cast<std::uint32_t>(i);
    m.markChanged();
    return m;
}

}  // namespace pellora::gen
