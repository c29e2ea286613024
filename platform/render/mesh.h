#pragma once
// A triangle mesh: positions, normals and vertex colours per vertex, and triangles as index
// triples. The renderer uploads it again whenever its version changes, so edit the arrays and
// then call markChanged() (which also refreshes the bounds).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace pl {

// An axis-aligned box in the mesh's own space.
struct Bounds {
    Vec3 center;   // scene units
    Vec3 extents;  // half the size on each axis
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2; }
};

class Mesh {
  public:
    std::string name;                    // for logs and tests
    std::vector<Vec3> positions;         // scene units
    std::vector<Vec3> normals;           // unit length; empty: computed on markChanged()
    std::vector<Color> colors;           // per vertex; empty: white
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside

    // Refreshes the bounds, fills missing normals and bumps the version. Call after every edit.
    void markChanged();
    std::uint64_t version() const { return version_; }
    const Bounds& bounds() const { return bounds_; }

    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void recalculateNormals();
    void recalculateBounds();
    // Gives every triangle its own three vertices and its face normal, for a faceted look.
    void makeFlat();

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // True when the arrays agree in size and every index points at a vertex.
    bool valid() const;

    // Appends `other` (its vertices moved by `offset`), for building meshes from parts.
    void append(const Mesh& other, Vec3 offset = {});

  private:
    Bounds bounds_;
    std::uint64_t version_ = 1;
};

}  // namespace pl
