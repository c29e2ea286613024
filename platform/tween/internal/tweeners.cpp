/*
 * Computes rotations and shaken positions from a start captured once, when the tween first plays.
 * startup() reduces the request to fixed data, a turn or a list of offsets. apply() then derives
 * each pose from that data and the eased share, so startup must have run first.
 */
#include "platform/tween/internal/tweeners.h"

#include <algorithm>
#include <cmath>

namespace pl::tween_detail {

namespace {

// `perLoop` × (increments + e) degrees, with the whole turns of the loops already done taken
// out first, so that endless incremental spins keep their precision.
float turned(float perLoop, int increments, float e) {
    // Wraps at 720 rather than 360 because a quaternion is built from half the angle and changes
    // sign after one full turn. With 360 per loop, 3 loops done and e = 0.5, 1080 wraps to 360 and
    // the result is 540.
    const double done = std::fmod(static_cast<double>(perLoop) * increments, 720.0);
    return static_cast<float>(done + static_cast<double>(perLoop) * e);
}

Vec3 turned(Vec3 perLoop, int increments, float e) {
    return {turned(perLoop.x, increments, e), turned(perLoop.y, increments, e),
            turned(perLoop.z, increments, e)};
}

}  // namespace

void RotationTweener::startup() {
    start_ = get();
    startAngles_ = start_.eulerAngles();
    if (kind == Kind::To) {
        // The turn from the start to the end as an axis and an angle, along the shorter arc.
        Quat d = Quat::euler(angles) * start_.inverse();
        // d and -d are the same rotation, and a negative w means a turn over 180 degrees: w = -0.5
        // is 240 degrees, flipped it is 120 the other way.
        if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
        const float w = std::clamp(d.w, -1.0f, 1.0f);
        const float half = std::acos(w);
        const float s = std::sin(half);
        // w is not negative here, so a tiny sine means almost no turn, and dividing by it would
        // spoil the axis.
        if (s < 1e-6f) {
            degrees = 0;
            axis = Vec3::up();
        } else {
            degrees = 2.0f * half * kRad2Deg;
            axis = Vec3{d.x / s, d.y / s, d.z / s};
        }
    } else if (kind == Kind::Beyond360) {
        angles = angles - startAngles_;  // from now on the change
    }
}

void RotationTweener::apply(float e, int increments, bool) {
    switch (kind) {
        case Kind::To:
        case Kind::AroundWorld:
            set(Quat::angleAxis(turned(degrees, increments, e), axis) * start_);
            break;
        case Kind::AroundLocal:
            set(start_ * Quat::angleAxis(turned(degrees, increments, e), axis));
            break;
        case Kind::Beyond360: {
            const Vec3 t = turned(angles, increments, e);
            set(Quat::euler(startAngles_ + t));
            break;
        }
        case Kind::AddWorld:
            set(Quat::euler(turned(angles, increments, e)) * start_);
            break;
        case Kind::AddLocal:
            set(start_ * Quat::euler(turned(angles, increments, e)));
            break;
    }
}

void ShakeTweener::startup() {
    if (GameObject* o = target.get()) origin_ = o->localPosition();
    const double wanted = std::max(0, vibrato) * static_cast<double>(duration);
    // A vibrato of 10 over 0.5 s gives 5 points. The lower bound keeps n - 1 above zero for the
    // fade below; the upper one limits the list and keeps the cast in range.
    const int n = static_cast<int>(std::clamp(wanted, 2.0, 100000.0));
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    points_.assign(static_cast<std::size_t>(n), Vec3{});
    Vec3 dir = random->onUnitSphere();
    // Stops one short: the last point stays zero, which brings the shake back to origin_.
    for (int i = 0; i + 1 < n; ++i) {
        if (i > 0) {
            const Vec3 turnAxis = random->onUnitSphere();
            dir = (Quat::angleAxis(random->range(-spread, spread), turnAxis) * -dir).normalized();
            if (dir.lengthSquared() == 0) dir = Vec3::up();
        }
        const float fade =
            fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(n - 1) : 1.0f;
        points_[static_cast<std::size_t>(i)] = scale(dir, strength) * fade;
    }
}

void ShakeTweener::apply(float e, int, bool) {
    GameObject* o = target.get();
    if (!o || points_.empty()) return;
    const float n = static_cast<float>(points_.size());
    const float x = std::clamp(e, 0.0f, 1.0f) * n;
    // With 5 points and e = 0.5, x is 2.5, halfway from points_[1] to points_[2]. At e = 1 the min
    // keeps k on the last point and f becomes 1.
    const std::size_t k = std::min(static_cast<std::size_t>(x), points_.size() - 1);
    const float f = x - static_cast<float>(k);
    const Vec3 from = k == 0 ? Vec3{} : points_[k - 1];
    o->setLocalPosition(origin_ + from + (points_[k] - from) * f);
}

}  // namespace pl::tween_detail
