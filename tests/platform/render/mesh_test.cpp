/*
 * Checks the geometry that the shape makers and Mesh's editing methods produce. Winding is tested
 * through cross products of triangle edges, because the order of the indices decides which way a
 * face points. Tests that edit a mesh by hand call markChanged() before relying on its normals or
 * bounds.
 */
#include <gtest/gtest.h>

#include "platform/render/mesh.h"
#include "platform/render/mesh_shapes.h"

namespace pl {
namespace {

// Every triangle's face normal (from its winding) points away from the shape's centre.
void expectOutwardWinding(const Mesh& m) {
    // Comparing against the centre works only for shapes that bulge outwards all round; a hollow
    // or ring-like shape would fail with correct winding.
    const Vec3 c = m.bounds().center;
    for (int t = 0; t < m.triangleCount(); ++t) {
        const Vec3 a = m.positions[m.indices[t * 3]], b = m.positions[m.indices[t * 3 + 1]],
                   d = m.positions[m.indices[t * 3 + 2]];
        // The cross product's length is twice the triangle's area, so slivers come out near zero
        // and have no usable direction. The dot product then compares the normal with the line
        // from the shape's centre to the triangle's centroid.
        const Vec3 n = cross(b - a, d - a);
        if (n.lengthSquared() < 1e-10f) continue;  // degenerate at the poles
        EXPECT_GT(dot(n, (a + b + d) / 3 - c), 0) << m.name << " triangle " << t;
    }
}

TEST(Mesh, ShapesAreValidWithOutwardFacesAndTheirSize) {
    const Mesh shapes[] = {makeBox({1, 2, 3}), makeSphere(0.5f, 8, 10), makeGem(0.4f, 0.6f, 8),
                           makeCylinder(0.3f, 1, 12)};
    for (const Mesh& m : shapes) {
        EXPECT_TRUE(m.valid()) << m.name;
        expectOutwardWinding(m);
    }
    EXPECT_EQ(shapes[0].bounds().size(), Vec3(1, 2, 3));
    EXPECT_NEAR(shapes[1].bounds().extents.y, 0.5f, 1e-5f);
}

TEST(Mesh, FlatShapesFaceUp) {
    for (const Mesh& m : {makePlane(2, 3), makePlane(2, 2, Color::white(), 4),
                          makeDisc(1, 12, Color::white(), Color::clear()), makeRing(0.5f, 1, 12)})
        for (int t = 0; t < m.triangleCount(); ++t) {
            const Vec3 a = m.positions[m.indices[t * 3]], b = m.positions[m.indices[t * 3 + 1]],
                       c = m.positions[m.indices[t * 3 + 2]];
            // These shapes lie flat, so only the sign of y matters: positive means the winding
            // faces up.
            EXPECT_GT(cross(b - a, c - a).y, 0) << m.name;
        }
}

TEST(Mesh, MakeFlatGivesEachTriangleItsOwnVerticesAndFaceNormal) {
    Mesh m = makeSphere(1, 4, 6);
    const int triangles = m.triangleCount();
    const auto before = m.version();
    m.makeFlat();
    EXPECT_GT(m.version(), before);
    // Triangles no longer share vertices, so there are exactly three for each, and triangle t owns
    // normals t * 3 to t * 3 + 2.
    EXPECT_EQ(m.vertexCount(), triangles * 3);
    for (int t = 0; t < m.triangleCount(); ++t) {
        const Vec3 n0 = m.normals[t * 3];
        EXPECT_EQ(m.normals[t * 3 + 1], n0);
        EXPECT_EQ(m.normals[t * 3 + 2], n0);
    }
}

TEST(Mesh, MarkChangedFillsNormalsAndBounds) {
    Mesh m;
    // The edges are (0, 0, 2) and (2, 0, 0); their cross product is (0, 4, 0), which normalises to
    // (0, 1, 0). The points span 0 to 2 in x and z, hence the centre (1, 0, 1).
    m.positions = {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}};
    m.indices = {0, 1, 2};
    EXPECT_FALSE(m.valid()) << "no normals yet";
    m.markChanged();
    ASSERT_TRUE(m.valid());
    EXPECT_EQ(m.normals[0], Vec3(0, 1, 0));
    EXPECT_EQ(m.bounds().center, Vec3(1, 0, 1));
}

TEST(Mesh, OutOfRangeIndexIsInvalid) {
    Mesh m = makeBox({1, 1, 1});
    m.indices.back() = 999;
    EXPECT_FALSE(m.valid());
}

TEST(Mesh, AppendOffsetsIndicesAndKeepsColours) {
    Mesh a = makeBox({1, 1, 1}, Color(1, 0, 0));
    const Mesh b = makeBox({1, 1, 1}, Color(0, 1, 0));
    const int before = a.vertexCount();
    // The second box spans -0.5 to 0.5 and is shifted by 3, so the joined mesh ends at x = 3.5.
    a.append(b, {3, 0, 0});
    a.markChanged();
    ASSERT_TRUE(a.valid());
    EXPECT_EQ(a.vertexCount(), before * 2);
    EXPECT_EQ(a.colors.back(), Color(0, 1, 0));
    EXPECT_EQ(a.bounds().max().x, 3.5f);
}

}  // namespace
}  // namespace pl
