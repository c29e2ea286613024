/*
 * Draws everything from one 64-bit generator, so a seed repeats a sequence only if the calls come
 * in the same order; the disc and ball draws retry until a point fits and so use a varying number
 * of values.
 */
#include "platform/core/random.h"

namespace pl {

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened before subtracting, since the span may not fit an int: INT_MIN to INT_MAX gives
    // 4294967295.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do
        r = gen_();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    return static_cast<float>(gen_() >> 40) / 16777215.0f;
}

float Random::range(float lo, float hi) {
    return lo + (hi - lo) * value();
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        float x = range(-1.0f, 1.0f), y = range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 v{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (v.lengthSquared() <= 1.0f) return v;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 v = insideUnitSphere();
        // A vector close to zero has no dependable direction, so it is drawn again.
        if (v.lengthSquared() > 1e-4f) return v.normalized();
    }
}

}  // namespace pl
