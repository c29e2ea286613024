/*
 * Samples keyframe lists at a moment in time and brings clips filled from content into the order
 * that sampling needs. The samplers deal with an empty list themselves, then let segment pick the
 * surrounding pair of keys and the fraction to blend by, so segment can count on at least one key.
 * Its binary search gives wrong pairs on unsorted keys. AnimationClip::finish establishes the
 * order by changing the clip, while isOrdered only checks it.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace pl {

namespace {

// The segment around `t`: keys[i] and keys[i + 1] with the eased fraction between them.
// Returns false when `t` lies at or beyond an end (then `i` names the key to use).
template <class T>
bool segment(const std::vector<Keyframe<T>>& keys, float t, Interpolation mode, std::size_t& i,
             float& f) {
    if (!(t > keys.front().time)) {  // also a NaN time

        i = 0;
        return false;
    }
    if (t >= keys.back().time) {
        i = keys.size() - 1;
        return false;
    }
    // Finds the first key later than t. The two returns above rule out both ends, so i and i + 1
    // are valid. With keys at 0, 1, 1, 2 and t = 1 it yields i = 2: the later of two equal keys
    // wins.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Keyframe<T>& k) { return v < k.time; });
    i = static_cast<std::size_t>(it - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    f = span > 0 ? (t - keys[i].time) / span : 1.0f;
    // Flattens both ends of the curve: a fraction of 0.25 becomes 0.0625 * 2.5 = 0.156.
    if (mode == Interpolation::Smooth) f = f * f * (3 - 2 * f);
    return true;
}

template <class T>
bool ordered(const std::vector<Keyframe<T>>& keys) {
    return std::is_sorted(keys.begin(), keys.end(), [](const Keyframe<T>& a, const Keyframe<T>& b) {
        return a.time < b.time;
    });
}

template <class T>
void finishKeys(std::vector<Keyframe<T>>& keys, float length) {
    for (auto& k : keys)
        k.time = std::isfinite(k.time) ? std::clamp(k.time, 0.0f, length) : 0.0f;
    // Stable, so two keys at the same time, which form a jump, keep their direction.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
}

template <class T>
float lastTime(const std::vector<Keyframe<T>>& keys) {
    float m = 0;
    for (const auto& k : keys)
        if (std::isfinite(k.time)) m = std::max(m, k.time);
    return m;
}

}  // namespace

Vec3 sampleKeys(const std::vector<Keyframe<Vec3>>& keys, float t, Interpolation mode,
                Vec3 fallback) {
    if (keys.empty()) return fallback;
    std::size_t i = 0;
    float f = 0;
    if (!segment(keys, t, mode, i, f)) return keys[i].value;
    const Vec3 a = keys[i].value, b = keys[i + 1].value;
    return a + (b - a) * f;
}

Quat sampleKeys(const std::vector<Keyframe<Quat>>& keys, float t, Interpolation mode,
                Quat fallback) {
    if (keys.empty()) return fallback;
    std::size_t i = 0;
    float f = 0;
    // Keys need not be unit length; they are normalized here and before the slerp.
    if (!segment(keys, t, mode, i, f)) return keys[i].value.normalized();
    return slerp(keys[i].value.normalized(), keys[i + 1].value.normalized(), f);
}

Vec3 PartCurves::samplePosition(float t) const {
    return sampleKeys(position, t, interpolation);
}

Quat PartCurves::sampleRotation(float t) const {
    if (!rotation.empty()) return sampleKeys(rotation, t, interpolation);
    // Angles are blended before conversion: halfway from 0 to 360 degrees gives 180, whereas two
    // quaternions for those ends would show no turn.
    return Quat::euler(sampleKeys(eulerAngles, t, interpolation));
}

Vec3 PartCurves::sampleScale(float t) const {
    return sampleKeys(scale, t, interpolation, Vec3::one());
}

void AnimationClip::finish() {
    // The negated test also catches NaN. The length must be settled before the clamping below,
    // which would otherwise squeeze the keys into a useless range.
    if (!(length > 0) || !std::isfinite(length)) {
        float last = 0;
        for (const auto& p : parts)
            last = std::max({last, lastTime(p.position), lastTime(p.rotation),
                             lastTime(p.eulerAngles), lastTime(p.scale)});
        for (const auto& e : events)
            if (std::isfinite(e.time)) last = std::max(last, e.time);
        length = last > 0 ? last : 1.0f;
    }
    for (auto& p : parts) {
        finishKeys(p.position, length);
        finishKeys(p.rotation, length);
        finishKeys(p.eulerAngles, length);
        finishKeys(p.scale, length);
    }
    // An event beyond the end moves to the end instead of being dropped.
    for (auto& e : events)
        e.time = std::isfinite(e.time) ? std::clamp(e.time, 0.0f, length) : 0.0f;
    std::stable_sort(
        events.begin(), events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

bool AnimationClip::isOrdered() const {
    for (const auto& p : parts)
        if (!ordered(p.position) || !ordered(p.rotation) || !ordered(p.eulerAngles) ||
            !ordered(p.scale))
            return false;
    return std::is_sorted(
        events.begin(), events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace pl
