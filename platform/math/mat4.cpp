/*
 * Builds and applies 4x4 transforms that treat vectors as columns, so in a * b the right-hand
 * matrix acts first. trs and view produce a last row of 0, 0, 0, 1, which transformPoint takes for
 * granted; a perspective matrix needs project, which also computes w and divides by it. The
 * projection builders set only some entries and depend on a new Mat4 being the identity.
 */
#include "platform/math/mat4.h"

#include <cmath>

namespace pl {

Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    // Each column is the image of one scaled axis, so turning three vectors gives rotation and
    // scale together without a matrix product.
    const Vec3 cx = q * Vec3{s.x, 0, 0};
    const Vec3 cy = q * Vec3{0, s.y, 0};
    const Vec3 cz = q * Vec3{0, 0, s.z};
    r.m[0][0] = cx.x, r.m[0][1] = cx.y, r.m[0][2] = cx.z, r.m[0][3] = 0;
    r.m[1][0] = cy.x, r.m[1][1] = cy.y, r.m[1][2] = cy.z, r.m[1][3] = 0;
    r.m[2][0] = cz.x, r.m[2][1] = cz.y, r.m[2][2] = cz.z, r.m[2][3] = 0;
    r.m[3][0] = t.x, r.m[3][1] = t.y, r.m[3][2] = t.z, r.m[3][3] = 1;
    return r;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    const float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    r.m[0][0] = t / aspect;
    r.m[1][1] = t;
    r.m[2][2] = (f + n) / (f - n);
    // Makes w equal to the view-space z. For n = 1 and f = 3 the depth row is 2z - 3, so z = 1
    // gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1.
    r.m[2][3] = 1;
    r.m[3][2] = -2 * f * n / (f - n);
    // Clears the 1 left by the identity, which would otherwise be added to w.
    r.m[3][3] = 0;
    return r;
}

Mat4 Mat4::orthographic(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.m[0][0] = 2 / (rt - l);
    r.m[1][1] = 2 / (t - b);
    r.m[2][2] = 2 / (f - n);
    // The offsets centre the box on 0: with l = 0 and rt = 10 the scale is 0.2 and the offset -1,
    // so x = 0 maps to -1 and x = 10 to 1.
    r.m[3][0] = -(rt + l) / (rt - l);
    r.m[3][1] = -(t + b) / (t - b);
    r.m[3][2] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::view(Vec3 pos, Quat rot) {
    const Quat inv = rot.inverse();
    // A camera's placement turns first and then moves, so undoing it moves by -pos first and then
    // turns back.
    return trs({0, 0, 0}, inv, {1, 1, 1}) * trs(-pos, Quat::identity(), {1, 1, 1});
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, so directions do not shift with the matrix's position.
Vec3 Mat4::transformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Vec3 Mat4::project(Vec3 p) const {
    const float w = m[0][3] * p.x + m[1][3] * p.y + m[2][3] * p.z + m[3][3];
    const Vec3 v = transformPoint(p);
    // A point with w = 0 has no finite projection and is returned undivided.
    return w != 0 ? v / w : v;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[k][row] * b.m[c][k];
            r.m[c][row] = s;
        }
    return r;
}

Mat4 Mat4::inverse() const {
    // Gauss-Jordan elimination on a row-major copy.
    float a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[c][r];
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // Taking the largest entry in the column as pivot avoids a zero divisor where possible and
        // limits rounding error.
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // Without a usable pivot the matrix counts as singular, and the result is the identity.
        if (std::fabs(a[pivot][col]) < 1e-12f) return Mat4{};
        if (pivot != col)
            for (int c = 0; c < 8; ++c)
                std::swap(a[col][c], a[pivot][c]);
        const float d = a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            const float f = a[r][col];
            for (int c = 0; c < 8; ++c)
                a[r][c] -= f * a[col][c];
        }
    }
    Mat4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[c][r] = a[r][c + 4];
    return out;
}

}  // namespace pl
