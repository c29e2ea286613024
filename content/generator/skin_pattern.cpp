/*
 * Picks the skin colour for one point at a time, from the palette, the body's box and the seed
 * alone, so the same point gets the same colour whichever part asks. The point is projected on the
 * body's long axis and on the belly direction, and the two positions decide between the palette
 * colours for stripes, bands and belly. Spots instead come from a jittered 3D grid seeded per
 * cell.
 */
#include "content/generator/skin_pattern.h"

#include <algorithm>
#include <cmath>

#include "content/generator/gen_random.h"

namespace pellora::gen {

namespace {

// Rounds down for negative values too (-0.25 gives 0.75), so a pattern repeats evenly past the
// tail end.
float frac(float v) {
    return v - std::floor(v);
}

// Distance-to-spot test over the 27 cells around `p` (jittered cell centres, varied sizes).
bool inSpot(pl::Vec3 p, float cell, std::uint64_t seed, float sizeMin, float sizeMax) {
    // A spot belongs to one cell but can stick out of it, hence the search of the neighbours. A
    // radius over one cell could reach past them and be cut off.
    const float cx = std::floor(p.x / cell), cy = std::floor(p.y / cell),
                cz = std::floor(p.z / cell);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                const auto ix = static_cast<std::int64_t>(cx) + dx;
                const auto iy = static_cast<std::int64_t>(cy) + dy;
                const auto iz = static_cast<std::int64_t>(cz) + dz;
                // Seeded by the cell and not by the point, so all points near a spot agree on its
                // place and size.
                GenRandom r(mixInts(ix, iy, iz, seed));
                const pl::Vec3 c{(static_cast<float>(ix) + r.unit()) * cell,
                                 (static_cast<float>(iy) + r.unit()) * cell,
                                 (static_cast<float>(iz) + r.unit()) * cell};
                const float radius = cell * r.range(sizeMin, sizeMax);
                if ((p - c).lengthSquared() < radius * radius) return true;
            }
    return false;
}

}  // namespace

// `t` is not clamped: 0 gives `a`, 1 gives `b`, and values outside go beyond them.
pl::Color mixColor(pl::Color a, pl::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

pl::Color shadeColor(pl::Color c, float k) {
    auto ch = [k](float v) { return std::clamp(v * k, 0.0f, 1.0f); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

float luminance(pl::Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

pl::Color SkinPattern::stripeColor() const {
    if (aquatic) return colors.secondary;
    return luminance(colors.secondary) <= luminance(colors.accent) ? colors.secondary
                                                                   : colors.accent;
}

pl::Color SkinPattern::at(pl::Vec3 p, pl::Vec3 n) const {
    const pl::Color base = colors.primary;
    const pl::Vec3 rel = p - centre;
    auto extentAlong = [this](pl::Vec3 d) {
        // Half the box's extent along `d`; the lower limit keeps a flat box from dividing by zero.
        return std::max(std::fabs(d.x) * half.x + std::fabs(d.y) * half.y + std::fabs(d.z) * half.z,
                        1e-3f);
    };
    // u runs 0 at the tail end of the body box to 1 at its front; up from -1 (belly) to 1 (back).
    const float length = extentAlong(axis);
    // With a half length of 2, a point 1 ahead of the centre gives 0.75.
    const float u = dot(rel, axis) / length * 0.5f + 0.5f;
    const float depth = extentAlong(bellyDir);
    const float up = -dot(rel, bellyDir) / depth;
    const std::string& pattern = colors.pattern;
    if (pattern == "stripes") {
        if (aquatic) {
            // Three bands with dark edges, like a clownfish's.
            for (int i = 0; i < 3; ++i) {
                const float c = 0.2f + 0.3f * static_cast<float>(i);
                const float d = std::fabs(u - c);
                // The bands sit at u 0.2, 0.5 and 0.8; u = 0.56 is 0.06 from the middle one and
                // falls in its dark edge.
                if (d < 0.055f) return colors.secondary;
                if (d < 0.08f) return colors.accent;
            }
            return base;
        }
        // Thin wavy stripes over the back and flanks; the belly stays plain.
        if (up < -0.45f) return luminance(colors.secondary) > 0.8f ? colors.secondary : base;
        // About one stripe per 0.55 of the depth: a half length of 3 and a depth of 1 give 6 /
        // 0.55, rounded to 11.
        const int count =
            std::clamp(static_cast<int>(std::lround(2 * length / (depth * 0.55f))), 5, 14);
        const float wave = 0.035f * std::sin(p.y * 3.1f + p.x * 1.3f);
        return frac((u + wave) * static_cast<float>(count)) < 0.3f ? stripeColor() : base;
    }
    if (pattern == "bands") {
        const int count = std::clamp(static_cast<int>(std::lround(length / depth * 0.9f)), 2, 12);
        return frac(u * static_cast<float>(count) + 0.25f) < 0.42f ? colors.secondary : base;
    }
    if (pattern == "spots") {
        // Sized by the thinnest side, so spots stay in proportion on slim bodies.
        const float cell = std::clamp(std::min({half.x, half.y, half.z}) * 0.7f, 0.18f, 3.0f);
        return inSpot(p, cell, seed, 0.22f, 0.4f) ? colors.secondary : base;
    }
    if (pattern == "belly") {
        const float s = -up;
        // The line dips a little along the body so it does not look ruled.
        const float line = 0.12f + 0.08f * std::sin(u * 6.0f);
        // Just above the line, only faces turned towards the belly take its colour.
        if (s > line || (s > line - 0.2f && dot(n, bellyDir) > 0.75f)) return colors.secondary;
        return base;
    }
    // An unknown pattern name leaves the skin plain.
    return base;
}

}  // namespace pellora::gen
