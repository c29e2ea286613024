#pragma once
// A half-line from an origin along a unit direction.

#include "platform/math/vec.h"

namespace pl {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace pl
