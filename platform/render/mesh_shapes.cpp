/*
 * Builds each shape by filling a Mesh's vertex arrays and then its index triples, and finishes
 * through markChanged(), directly or by way of makeFlat(). Every builder but the gem supplies a
 * normal per vertex, which markChanged() keeps because the counts match. Ring, segment and facet
 * counts too small for a closed shape are raised, not refused. Angles run from +x towards +z, and
 * the triangle orders rely on that direction to face the right way.
 */
#include "platform/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"

namespace pl {

namespace {

// Corners go round the edge in order, so a-c is the shared diagonal of the two triangles and the
// winding rule gives the outward normal. Each call adds its own four vertices, which keeps the
// edges between box faces hard.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const Vec3 n = cross(b - a, c - a).normalized();
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(col);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

Vec3 onCircle(float radius, float angle, float y) {
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

}  // namespace

// Winding: counter-clockwise seen from outside in a left-handed space means the cross product
// (b - a) x (c - a) points outward; every builder below keeps that rule.

Mesh makeBox(Vec3 size, Color color) {
    Mesh m;
    m.name = "box";
    const Vec3 h = size * 0.5f;
    const Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                       {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    addQuad(m, p[0], p[3], p[2], p[1], color);  // -z
    addQuad(m, p[5], p[6], p[7], p[4], color);  // +z
    addQuad(m, p[4], p[7], p[3], p[0], color);  // -x
    addQuad(m, p[1], p[2], p[6], p[5], color);  // +x
    addQuad(m, p[3], p[7], p[6], p[2], color);  // +y
    addQuad(m, p[4], p[0], p[1], p[5], color);  // -y
    m.markChanged();
    return m;
}

Mesh makeSphere(float radius, int rings, int segments, Color color) {
    Mesh m;
    m.name = "sphere";
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings * kPi;  // 0 at the bottom pole
        const float y = -std::cos(v), ring = std::sin(v);
        // One extra column repeats the first at a full turn, so the quads below can use a + 1
        // without wrapping. With 12 rings and 16 segments this makes 13 x 17 = 221 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float a = static_cast<float>(s) / segments * 2 * kPi;
            const Vec3 n{ring * std::cos(a), y, ring * std::sin(a)};
            m.positions.push_back(n * radius);
            m.normals.push_back(n);
            m.colors.push_back(color);
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // At each pole a whole row sits on practically one point, so one triangle of each quad
            // there has next to no area.
            for (std::uint32_t i : {a, c, d, a, d, b})
                m.indices.push_back(i);
        }
    m.markChanged();
    return m;
}

Mesh makePlane(float width, float depth, Color color, int subdivisions) {
    Mesh m;
    m.name = "plane";
    // Zero or negative counts become one cell; at the cap of 256 there are 257 x 257 = 66049
    // vertices, more than 16-bit indices could address.
    const int n = std::clamp(subdivisions, 1, 256);
    for (int zi = 0; zi <= n; ++zi)
        for (int xi = 0; xi <= n; ++xi) {
            // For n = 2 and width 10, x takes the values -5, 0 and 5.
            m.positions.push_back({(static_cast<float>(xi) / n - 0.5f) * width, 0,
                                   (static_cast<float>(zi) / n - 0.5f) * depth});
            m.normals.push_back(Vec3::up());
            m.colors.push_back(color);
        }
    const auto row = static_cast<std::uint32_t>(n + 1);
    for (int zi = 0; zi < n; ++zi)
        for (int xi = 0; xi < n; ++xi) {
            const std::uint32_t a = zi * row + xi, b = a + 1, c = a + row, d = c + 1;
            for (std::uint32_t i : {a, c, d, a, d, b})
                m.indices.push_back(i);
        }
    m.markChanged();
    return m;
}

Mesh makeDisc(float radius, int segments, Color centre, Color rim) {
    Mesh m;
    m.name = "disc";
    segments = std::max(segments, 3);
    m.positions.push_back({});
    m.normals.push_back(Vec3::up());
    m.colors.push_back(centre);
    for (int s = 0; s < segments; ++s) {
        m.positions.push_back(onCircle(radius, static_cast<float>(s) / segments * 2 * kPi, 0));
        m.normals.push_back(Vec3::up());
        m.colors.push_back(rim);
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<std::uint32_t>(1 + s);
        // The last slice wraps to the first rim vertex: with 8 segments, s = 7 gives a = 8 and b =
        // 1.
        const auto b = static_cast<std::uint32_t>(1 + (s + 1) % segments);
        for (std::uint32_t i : {0u, b, a})
            m.indices.push_back(i);
    }
    m.markChanged();
    return m;
}

Mesh makeRing(float inner, float outer, int segments, Color color) {
    Mesh m;
    m.name = "ring";
    segments = std::max(segments, 3);
    for (int s = 0; s < segments; ++s) {
        const float a = static_cast<float>(s) / segments * 2 * kPi;
        for (float r : {inner, outer}) {
            m.positions.push_back(onCircle(r, a, 0));
            m.normals.push_back(Vec3::up());
            m.colors.push_back(color);
        }
    }
    for (int s = 0; s < segments; ++s) {
        // Inner vertices have even indices and outer ones odd. With 6 segments the last step, s =
        // 5, joins 10 and 11 back to 0 and 1.
        const auto i0 = static_cast<std::uint32_t>(2 * s), o0 = i0 + 1;
        const auto i1 = static_cast<std::uint32_t>(2 * ((s + 1) % segments)), o1 = i1 + 1;
        for (std::uint32_t i : {i0, i1, o1, i0, o1, o0})
            m.indices.push_back(i);
    }
    m.markChanged();
    return m;
}

Mesh makeCylinder(float radius, float height, int segments, Color color) {
    Mesh m;
    m.name = "cylinder";
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    // The sides share no vertices with the caps, so their normals can point outward while the
    // caps' point along y.
    for (int s = 0; s <= segments; ++s) {
        const float a = static_cast<float>(s) / segments * 2 * kPi;
        const Vec3 n{std::cos(a), 0, std::sin(a)};
        for (float y : {-h, h}) {
            m.positions.push_back({n.x * radius, y, n.z * radius});
            m.normals.push_back(n);
            m.colors.push_back(color);
        }
    }
    for (int s = 0; s < segments; ++s) {
        const auto b0 = static_cast<std::uint32_t>(2 * s), t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        for (std::uint32_t i : {b0, t0, t1, b0, t1, b1})
            m.indices.push_back(i);
    }
    Mesh top = makeDisc(radius, segments, color, color);
    m.append(top, {0, h, 0});
    Mesh bottom = makeDisc(radius, segments, color, color);
    // makeDisc() faces up, so the bottom cap needs both its normals negated and two corners of
    // each triangle swapped.
    for (Vec3& n : bottom.normals)
        n = -n;
    for (std::size_t t = 0; t + 2 < bottom.indices.size(); t += 3)
        std::swap(bottom.indices[t + 1], bottom.indices[t + 2]);
    m.append(bottom, {0, -h, 0});
    m.markChanged();
    return m;
}

Mesh makeGem(float radius, float height, int facets, Color color) {
    Mesh m;
    m.name = "gem";
    facets = std::max(facets, 3);
    // Table (flat top), crown ring at the girdle, pavilion point at the bottom.
    const float girdleY = height * 0.15f, tableY = height * 0.45f, tipY = -height * 0.55f;
    const float tableR = radius * 0.55f;
    const auto ring = static_cast<std::uint32_t>(facets);
    m.positions.push_back({0, tableY, 0});  // 0: table centre
    m.positions.push_back({0, tipY, 0});    // 1: pavilion tip
    for (int s = 0; s < facets; ++s) {      // 2..: table rim, then girdle
        const float a = static_cast<float>(s) / facets * 2 * kPi;
        // Turned by half a facet, so each table corner lies between two girdle corners: with 6
        // facets, at 30 degrees between 0 and 60.
        m.positions.push_back(onCircle(tableR, a + kPi / facets, tableY));
    }
    for (int s = 0; s < facets; ++s)
        m.positions.push_back(onCircle(radius, static_cast<float>(s) / facets * 2 * kPi, girdleY));
    m.colors.assign(m.positions.size(), color);
    for (std::uint32_t s = 0; s < ring; ++s) {
        const std::uint32_t n = (s + 1) % ring;
        // With 6 facets the table rim is 2..7 and the girdle 8..13; the last step has t0 = 7, t1 =
        // 2, g0 = 13 and g1 = 8.
        const std::uint32_t t0 = 2 + s, t1 = 2 + n, g0 = 2 + ring + s, g1 = 2 + ring + n;
        for (std::uint32_t i : {0u, t1, t0})  // table
            m.indices.push_back(i);
        for (std::uint32_t i : {g0, t0, g1, t0, t1, g1})  // crown
            m.indices.push_back(i);
        for (std::uint32_t i : {1u, g0, g1})  // pavilion
            m.indices.push_back(i);
    }
    // No normals were set above; this gives each triangle its own corners and face normal, so 6
    // facets of 4 triangles end as 72 vertices.
    m.makeFlat();
    return m;
}

}  // namespace pl
