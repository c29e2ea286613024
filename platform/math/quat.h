#pragma once
// Rotations as unit quaternions (x, y, z, w). Euler angles are in degrees, x pitch, y yaw, z roll,
// applied about z first, then x, then y; a yaw of 0 faces +z and a yaw of 90 faces +x.

#include "platform/math/vec.h"

namespace pl {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    // The rotation of Euler angles `deg` (z, then x, then y).
    static Quat euler(Vec3 deg);
    static Quat euler(float x, float y, float z) { return euler({x, y, z}); }
    // A turn of `deg` degrees about `axis` (need not be unit length).
    static Quat angleAxis(float deg, Vec3 axis);
    // The rotation whose forward (+z) is `forward` and whose up lies in the plane of `forward`
    // and `up`. A zero `forward` gives the identity; `forward` parallel to `up` picks a stable
    // up from the world axes instead.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // The smallest rotation taking direction `from` to direction `to`.
    static Quat fromTo(Vec3 from, Vec3 to);

    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
    Quat normalized() const;
    Quat inverse() const { return {-x, -y, -z, w}; }  // for unit quaternions
    constexpr bool operator==(const Quat&) const = default;
};

// The Hamilton product: `a * b` applies b first, then a.
constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates a vector.
Vec3 operator*(Quat q, Vec3 v);

constexpr float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// Normalised linear interpolation along the shorter arc, `t` clamped to [0, 1].
Quat nlerp(Quat a, Quat b, float t);
// Spherical interpolation along the shorter arc, `t` clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
// The angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);
// Turns `from` toward `to` by at most `maxDeg` degrees.
Quat rotateTowards(Quat from, Quat to, float maxDeg);

}  // namespace pl
