/*
 * Turns functions of the loop's phase into keyframes of one clip. turn, move and resize each pick
 * a channel of the part's curves and hand it to sample; swing goes through turn, so both write the
 * same rotation channel. Parts are entered in the clip on first use, and a negative index is
 * ignored.
 */
#include "content/generator/motion_keys.h"

#include <algorithm>

namespace pellora::gen {

pl::PartCurves& MotionKeys::curves(int part) {
    auto it = index_.find(part);
    if (it != index_.end()) return clip_.parts[it->second];
    pl::PartCurves& c = clip_.parts.emplace_back();
    c.path = model_.pathOf(part);
    c.interpolation = pl::Interpolation::Linear;
    // An index keeps its meaning while clip_.parts grows.
    index_[part] = clip_.parts.size() - 1;
    return c;
}

pl::Vec3 MotionKeys::restPosition(int i) const {
    const CreaturePart& p = part(i);
    return p.parent >= 0 ? p.pivot - part(p.parent).pivot : p.pivot;
}

template <class T, class F>
void MotionKeys::sample(std::vector<pl::Keyframe<T>>& keys, int beats, const F& f) {
    // A later call for the same channel replaces the earlier curve.
    keys.clear();
    const float length = clip_.effectiveLength();
    // Three beats give 24 steps and 25 keys; one beat is raised to 16 steps, and beyond 12 beats
    // the cap spaces keys wider than eight a beat.
    const int n = std::clamp(beats * 8, 16, 96);
    keys.reserve(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(n);
        keys.push_back({t * length, k == n ? keys.front().value : f(t)});
    }
}

void MotionKeys::turn(int part, const std::function<pl::Quat(float)>& f, int beats) {
    if (part < 0) return;
    sample(curves(part).rotation, beats, [&](float t) { return f(t).normalized(); });
}

void MotionKeys::swing(int part, const std::function<float(float)>& degrees, int beats) {
    if (part < 0) return;
    const pl::Vec3 axis = this->part(part).hinge;
    turn(
        part, [&](float t) { return pl::Quat::angleAxis(degrees(t), axis); }, beats);
}

void MotionKeys::move(int part, const std::function<pl::Vec3(float)>& f, int beats) {
    if (part < 0) return;
    const pl::Vec3 rest = restPosition(part);
    sample(curves(part).position, beats, [&](float t) { return rest + f(t); });
}

void MotionKeys::resize(int part, const std::function<pl::Vec3(float)>& f, int beats) {
    if (part < 0) return;
    sample(curves(part).scale, beats, f);
}

}  // namespace pellora::gen
