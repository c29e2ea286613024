#pragma once
// The engine-wide seedable generator. Integer ranges are half-open, float ranges include both ends.

#include <cstdint>
#include <random>

#include "platform/math/vec.h"

namespace pl {

class Random {
  public:
    explicit Random(std::uint64_t seed = 12345) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }

    // An integer in [lo, hi); lo when the range is empty.
    int range(int lo, int hi);
    // A float in [lo, hi], both ends included.
    float range(float lo, float hi);
    // A float in [0, 1], both ends included.
    float value();
    // A uniform point in the unit disc.
    Vec2 insideUnitCircle();
    // A uniform point in the unit ball.
    Vec3 insideUnitSphere();
    // A uniform unit vector.
    Vec3 onUnitSphere();

  private:
    std::mt19937_64 gen_;
};

}  // namespace pl
