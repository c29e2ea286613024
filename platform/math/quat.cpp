/*
 * Builds rotations from angles, axes and directions, reads them back as Euler angles and blends
 * between them. Rotating vectors and measuring angles assume unit length, which the direction
 * builders and the blends restore with normalized(). Since q and -q are the same rotation, the
 * blends flip one side when the dot product is negative, and angleBetween takes its absolute
 * value.
 */
#include "platform/math/quat.h"

#include <cmath>

namespace pl {

Quat Quat::euler(Vec3 deg) {
    const float hx = deg.x * kDeg2Rad * 0.5f;
    const float hy = deg.y * kDeg2Rad * 0.5f;
    const float hz = deg.z * kDeg2Rad * 0.5f;
    const Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    const Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    const Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first. eulerAngles takes the rotation apart in this same order, so
    // the two must change together.
    return qy * qx * qz;
}

Quat Quat::angleAxis(float deg, Vec3 axis) {
    Vec3 a = axis.normalized();
    // normalized() gives exactly zero for an axis too short to have a direction.
    if (a.lengthSquared() == 0) return identity();
    const float h = deg * kDeg2Rad * 0.5f;
    const float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

namespace {

// Quaternion of an orthonormal basis given as the columns right, up, forward.
Quat fromBasis(Vec3 r, Vec3 u, Vec3 f) {
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quat q;
    const float trace = m00 + m11 + m22;
    // The branches divide by s, so each case picks a component that is not near zero. For a half
    // turn about y the diagonal is -1, 1, -1 and the trace -1; the third branch then gives s = 4
    // and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

}  // namespace

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.lengthSquared() == 0) return identity();
    // The order matters in these left-handed axes: up x forward is right, while the reverse would
    // mirror the basis.
    Vec3 r = cross(up, f);
    if (r.lengthSquared() < 1e-10f) {
        // Looking along the up axis: any up perpendicular to f will do; prefer world forward.
        r = cross(std::fabs(f.z) < 0.9f ? Vec3::forward() : Vec3::right(), f);
    }
    r = r.normalized();
    // f and r are perpendicular unit vectors, so u is already unit length. It replaces the
    // caller's up, which may lean toward forward.
    Vec3 u = cross(f, r);
    return fromBasis(r, u, f);
}

Quat Quat::fromTo(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    float d = dot(a, b);
    if (d > 0.999999f) return identity();
    // Opposite directions have a cross product near zero and so no axis to read from it. Any axis
    // perpendicular to a makes the half turn; up steps in when a lies along x.
    if (d < -0.999999f) {
        Vec3 axis = cross(Vec3::right(), a);
        if (axis.lengthSquared() < 1e-6f) axis = cross(Vec3::up(), a);
        return angleAxis(180.0f, axis);
    }
    Vec3 c = cross(a, b);
    // The cross product carries the sine of the full angle and d its cosine; adding 1 to w and
    // normalising halves the angle. At 90 degrees the axis part and w are both 1 and become 0.707.
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Vec3 Quat::eulerAngles() const {
    // Rotation matrix entries of this quaternion (R = Ry * Rx * Rz).
    const float xx = x * x, yy = y * y, zz = z * z;
    const float xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y, wz = w * z;
    const float m00 = 1 - 2 * (yy + zz);
    const float m02 = 2 * (xz + wy);
    const float m10 = 2 * (xy + wz);
    const float m11 = 1 - 2 * (xx + zz);
    const float m12 = 2 * (yz - wx);
    const float m20 = 2 * (xz - wy);
    const float m22 = 1 - 2 * (xx + yy);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) < 0.9999f) {
        ex = std::asin(sx);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: roll folds into yaw.
        ex = sx > 0 ? kPi / 2 : -kPi / 2;
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

Vec3 operator*(Quat q, Vec3 v) {
    const Vec3 u{q.x, q.y, q.z};
    // Equals q * v * inverse(q) for a unit q, with two cross products instead of two quaternion
    // products.
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

Quat nlerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero and the weights below divide by it;
    // over so small an arc the linear blend is practically the same.
    if (d > 0.9995f) return nlerp(a, b, t);
    const float theta = std::acos(d);
    const float s = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

float angleBetween(Quat a, Quat b) {
    // The dot product is the cosine of half the angle, hence the factor 2 below. The cap at 1
    // keeps rounding from taking acos out of its domain.
    float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quat rotateTowards(Quat from, Quat to, float maxDeg) {
    float angle = angleBetween(from, to);
    // Returning the target itself lets repeated steps arrive exactly. Otherwise the fraction of
    // the arc is used: 90 degrees apart with maxDeg 30 gives t = 1/3.
    if (angle <= maxDeg || angle == 0) return to;
    return slerp(from, to, maxDeg / angle);
}

}  // namespace pl
