#pragma once
// An engine with the tween service, stepped at a fixed frame time.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/tween/tweens.h"

namespace pl::test {

struct TweenFixture : ::testing::Test {
    Engine engine;
    Tweens& tweens = engine.addSystemService(std::make_unique<Tweens>(engine));

    // Runs `n` frames of `dt` seconds.
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }
    GameObject& object(const char* name = "obj") { return engine.createObject(name); }
};

// About the angle in degrees between two rotations, precise near 0 too (where the arc cosine of
// a float dot product is not): how far apart they carry the three axes.
inline float rotationGap(Quat a, Quat b) {
    const Vec3 axes[] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    float gap = 0;
    for (Vec3 v : axes)
        gap = std::max(gap, distance(a * v, b * v));
    return gap * kRad2Deg;
}

}  // namespace pl::test
