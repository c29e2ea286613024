/*
 * Provides small value types whose arithmetic works component by component. The vectors start at
 * zero, while Color starts as opaque white. Vec3 carries the geometry: normalized, distance and
 * moveTowards are built on length, and free functions supply the dot and cross products. Equality
 * is exact, with no tolerance, so computed values that differ only by rounding compare unequal.
 */
#pragma once
// 2-, 3- and 4-component float vectors. y is up, z is forward, x is right (left-handed).

#include <cmath>

#include "platform/math/scalar.h"

namespace pl {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // The divisor is not checked, and 0 gives infinities or NaN; normalized and moveTowards test
    // the length before they divide.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Spares the square root. Compare it with a squared limit: a length of 0.1 is 0.01 here.
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    // Unit vector, or zero for a (near) zero vector.
    Vec3 normalized() const {
        // The fallback is exactly zero, so callers such as Quat::angleAxis can detect a missing
        // direction with lengthSquared() == 0.
        float l = length();
        return l > 1e-5f ? *this / l : Vec3{};
    }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}
// For unit vectors this is the cosine of the angle between them: 1 when aligned, 0 at right
// angles, -1 when opposite.
constexpr float dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Swapping the arguments flips the sign: right x up is forward, up x right points backward.
// Parallel inputs give zero.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vec3 a, Vec3 b) {
    return (a - b).length();
}
// The clamp on t keeps the result between a and b: from x = 0 to x = 10, t = 1.5 gives 10.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
// Moves `current` toward `target` by at most `maxDistance`; never overshoots.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float len = d.length();
    // The test for 0 matters when maxDistance is negative, as the first test then fails and the
    // division below would run on a zero length.
    if (len <= maxDistance || len == 0.0f) return target;
    // From the origin to (3, 4, 0) with maxDistance 2, len is 5 and the result is (0.6, 0.8, 0) *
    // 2 = (1.2, 1.6, 0).
    return current + d / len * maxDistance;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    // Channels are stored as given, with no clamp to the 0..1 range.
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // The colour channels are black, so a channel-by-channel blend toward this value darkens as
    // well as fades.
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace pl
