#pragma once
// Animation clips: keyframed local placement of an object's parts over time, plus events that
// call an operation by name at a moment of the clip. A clip is an asset shared by every animator
// that plays it; it is plain data, built in code or filled from the creature catalogue.

#include <cmath>
#include <string>
#include <vector>

#include "platform/math/quat.h"

namespace pl {

// How values between two keys are found.
enum class Interpolation {
    Linear,  // straight from key to key
    Smooth,  // eases out of each key and into the next (zero speed at the keys)
};

template <class T>
struct Keyframe {
    float time = 0;  // seconds from the clip's start
    T value{};
};

// The curves that pose one part. An empty key list leaves that property alone.
struct PartCurves {
    // Child names from the animator's object to the part ("Body/Head"); empty: the object itself.
    std::string path;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe<Vec3>> position;     // local position, scene units
    std::vector<Keyframe<Quat>> rotation;     // local rotation
    std::vector<Keyframe<Vec3>> eulerAngles;  // local rotation in degrees; used when `rotation`
                                              // is empty (turns beyond 180° between keys work)
    std::vector<Keyframe<Vec3>> scale;        // local scale

    bool animatesPosition() const { return !position.empty(); }
    bool animatesRotation() const { return !rotation.empty() || !eulerAngles.empty(); }
    bool animatesScale() const { return !scale.empty(); }

    Vec3 samplePosition(float t) const;
    Quat sampleRotation(float t) const;
    Vec3 sampleScale(float t) const;
};

// At `time` seconds into the clip, operation `function` is called with `intParameter` on the
// first component of the animator's object that has it ("Component.Operation" picks one).
struct AnimationEvent {
    float time = 0;
    std::string function;
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds of one pass; 0, less or not finite counts as 1 s for timing
    std::vector<PartCurves> parts;
    std::vector<AnimationEvent> events;  // in time order

    // Puts keys and events in time order, keeps times inside [0, length] and, when `length` is 0
    // or less, takes the last key's time as the length (1 s when there are no keys). Call once
    // after filling the clip from content.
    void finish();
    // True when every key list and the events are in time order (what sampling expects).
    bool isOrdered() const;
    // The length used for timing: `length`, or 1 s when it is not positive.
    float effectiveLength() const { return length > 0 && std::isfinite(length) ? length : 1.0f; }
};

// Interpolation of sorted keys at time `t`: before the first key its value, after the last the
// last value. An empty list gives `fallback`.
Vec3 sampleKeys(const std::vector<Keyframe<Vec3>>& keys, float t, Interpolation mode,
                Vec3 fallback = {});
Quat sampleKeys(const std::vector<Keyframe<Quat>>& keys, float t, Interpolation mode,
                Quat fallback = Quat::identity());

}  // namespace pl
