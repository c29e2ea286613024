// Animator: the parts its clips pose and the pose written to them.
#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"

namespace pl {

// Looks up the object of each part not yet tried. A part counts as resolved even when the search
// fails, so a missing one is logged once and not searched for on every pose.
void Animator::resolveParts() {
    for (Part& p : parts_) {
        if (p.resolved) continue;
        p.resolved = true;
        // An empty path stands for the animator's own object.
        GameObject* o = p.path.empty() ? &gameObject() : gameObject().findChild(p.path);
        if (!o) {
            warn("no part " + p.path + " below it; its curves are skipped");
            continue;
        }
        p.object = o;
        // The rest pose is taken only once: after the first pose the object's local values are
        // animated ones and no longer show where it rested.
        if (!p.haveRest) {
            p.haveRest = true;
            p.restPosition = o->localPosition();
            p.restRotation = o->localRotation();
            p.restScale = o->localScale();
        }
    }
}

// Overwrites in `out` only the properties this state's curves animate. The caller fills `out` with
// rest values first, one entry per part, and these stay where the state has no curve.
void Animator::samplePose(int state, double normalizedTime, std::vector<Pose>& out) const {
    const BoundState& s = states_[static_cast<std::size_t>(state)];
    if (s.curveBegin == s.curveEnd) return;
    const bool loop = controller_->states[static_cast<std::size_t>(state)].loop;
    // A looping state wraps: 2.25 gives 0.25, and -0.25 played backwards gives 0.75. Otherwise 1.7
    // is held at 1, the end of the clip. With a length of 2 s, 0.25 samples at 0.5 s.
    const double pass =
        loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.0, 1.0);
    const float t = static_cast<float>(pass * s.length);
    for (int i = s.curveBegin; i < s.curveEnd; ++i) {
        const BoundCurve& c = curves_[static_cast<std::size_t>(i)];
        Pose& p = out[static_cast<std::size_t>(c.part)];
        if (c.curves->animatesPosition()) p.position = c.curves->samplePosition(t);
        if (c.curves->animatesRotation()) p.rotation = c.curves->sampleRotation(t);
        if (c.curves->animatesScale()) p.scale = c.curves->sampleScale(t);
    }
}

void Animator::applyPose() {
    if (parts_.empty()) return;
    if (partsPending_) {
        partsPending_ = false;
        resolveParts();
    }
    // Properties that the playing state leaves alone return to their rest values.
    for (std::size_t i = 0; i < parts_.size(); ++i)
        pose_[i] = {parts_[i].restPosition, parts_[i].restRotation, parts_[i].restScale};
    samplePose(current_, time_, pose_);
    // The state left is also sampled over rest values, so a property that only one of the two
    // states animates blends to or from rest instead of jumping.
    if (fadeFrom_ >= 0 && fadeDuration_ > 0) {
        for (std::size_t i = 0; i < parts_.size(); ++i)
            fadePose_[i] = {parts_[i].restPosition, parts_[i].restRotation, parts_[i].restScale};
        samplePose(fadeFrom_, fadeTime_, fadePose_);
        // Weight of the playing state: 0.1 s into a 0.4 s fade gives 0.25, a quarter of the way
        // from the old pose to the new.
        const float w = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            const Pose& a = fadePose_[i];
            Pose& b = pose_[i];
            b.position = a.position + (b.position - a.position) * w;
            b.rotation = slerp(a.rotation, b.rotation, w);
            b.scale = a.scale + (b.scale - a.scale) * w;
        }
    }
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const Part& p = parts_[i];
        GameObject* o = p.object.get();
        if (!o) continue;
        // Properties that no state animates are not written, so other code can move them freely.
        if (p.position) o->setLocalPosition(pose_[i].position);
        if (p.rotation) o->setLocalRotation(pose_[i].rotation);
        if (p.scale) o->setLocalScale(pose_[i].scale);
    }
}

}  // namespace pl
