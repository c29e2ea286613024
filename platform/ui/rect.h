#pragma once
// An axis-aligned rectangle: lower-left corner and size.

#include "platform/math/vec.h"

namespace pl {

struct Rect {
    float x = 0, y = 0;           // lower-left corner
    float width = 0, height = 0;  // may be negative for a rectangle turned inside out

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // True when `p` lies inside or on the edge.
    constexpr bool contains(Vec2 p) const {
        const float x0 = width < 0 ? x + width : x, x1 = width < 0 ? x : x + width;
        const float y0 = height < 0 ? y + height : y, y1 = height < 0 ? y : y + height;
        return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Component-wise product of two 2-vectors.
constexpr Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

}  // namespace pl
