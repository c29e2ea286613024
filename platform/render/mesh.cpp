/*
 * Derives a mesh's normals, bounds and version from the arrays that callers edit directly. Editing
 * and refreshing are separate steps: append() only joins arrays, and markChanged() then brings the
 * derived data up to date. makeFlat() ends with that call itself. Triangles with an index out of
 * range are left out of the normals and dropped by makeFlat(), while valid() reports them.
 */
#include "platform/render/mesh.h"

#include <algorithm>

namespace pl {

void Mesh::markChanged() {
    // Only the count is compared, so positions moved in place keep their old normals until
    // recalculateNormals() is called.
    if (normals.size() != positions.size()) recalculateNormals();
    recalculateBounds();
    ++version_;
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3{});
    const std::size_t n = positions.size();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= n || b >= n || c >= n) continue;
        // The cross product's length is twice the area: larger faces weigh more.
        const Vec3 face = cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (Vec3& v : normals) {
        v = v.normalized();
        // Vertices that no triangle uses, or whose face normals cancel out, still get a usable
        // unit direction.
        if (v == Vec3{}) v = Vec3::up();
    }
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x from 2 to 6 gives centre 4
    // and extent 2.
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::makeFlat() {
    std::vector<Vec3> pos, nor;
    std::vector<Color> col;
    std::vector<std::uint32_t> idx;
    const std::size_t n = positions.size();
    // Colours that do not match the vertices in number are dropped, which makes the result white.
    const bool hasColors = colors.size() == n;
    pos.reserve(indices.size());
    nor.reserve(indices.size());
    idx.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t v[3] = {indices[t], indices[t + 1], indices[t + 2]};
        if (v[0] >= n || v[1] >= n || v[2] >= n) continue;
        Vec3 face = cross(positions[v[1]] - positions[v[0]], positions[v[2]] - positions[v[0]])
                        .normalized();
        if (face == Vec3{}) face = Vec3::up();
        for (std::uint32_t k : v) {
            idx.push_back(static_cast<std::uint32_t>(pos.size()));
            pos.push_back(positions[k]);
            nor.push_back(face);
            if (hasColors) col.push_back(colors[k]);
        }
    }
    positions = std::move(pos);
    normals = std::move(nor);
    colors = std::move(col);
    indices = std::move(idx);
    // Normals already match positions in number here, so this keeps the face normals.
    markChanged();
}

bool Mesh::valid() const {
    const std::size_t n = positions.size();
    if (normals.size() != n) return false;
    if (!colors.empty() && colors.size() != n) return false;
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
}

void Mesh::append(const Mesh& other, Vec3 offset) {
    // Taken before the vertices are added: with 4 present, index 2 of `other` becomes 6.
    const auto base = static_cast<std::uint32_t>(positions.size());
    const bool keepColors = !colors.empty() || !other.colors.empty();
    if (keepColors && colors.size() != positions.size())
        colors.resize(positions.size(), Color::white());
    for (const Vec3& p : other.positions)
        positions.push_back(p + offset);
    // positions has already grown, so the sums agree only if both meshes had full normals.
    if (other.normals.size() == other.positions.size() &&
        normals.size() + other.normals.size() == positions.size())
        normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    else
        normals.clear();  // recomputed by markChanged()
    if (keepColors) {
        if (other.colors.size() == other.positions.size())
            colors.insert(colors.end(), other.colors.begin(), other.colors.end());
        else
            colors.resize(positions.size(), Color::white());
    }
    for (std::uint32_t i : other.indices)
        indices.push_back(base + i);
}

}  // namespace pl
