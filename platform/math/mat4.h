#pragma once
// 4x4 matrices, column-major (m[column][row]), for placements and projections.

#include "platform/math/quat.h"

namespace pl {

struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 identity() { return {}; }
    // Translation * rotation * scale.
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // A perspective projection (left-handed view space, +z forward, clip z in [-1, 1]).
    static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ,
                             float farZ);
    // The world-to-view matrix of a camera at `pos` with rotation `rot`.
    static Mat4 view(Vec3 pos, Quat rot);

    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    // Point through the full matrix with the perspective divide.
    Vec3 project(Vec3 p) const;
    Mat4 inverse() const;
    const float* data() const { return &m[0][0]; }
};

Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace pl
