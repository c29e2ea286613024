#pragma once
// What the pose loops of one clip share: the model's parts sorted by role, the loop's timing
// and small wave shapes. Internal to the generator.

#include <cmath>
#include <vector>

#include "content/generator/creature_motion.h"
#include "content/generator/motion_keys.h"

namespace pellora::gen {

inline constexpr float kTau = 6.2831853f;

// sin of n whole turns over the loop, shifted by `phase` (in turns).
inline float wave(float t, int n, float phase = 0) {
    return std::sin(kTau * (static_cast<float>(n) * t - phase));
}
inline float frac(float v) {
    return v - std::floor(v);
}
inline float smooth01(float v) {
    v = std::fmin(std::fmax(v, 0.0f), 1.0f);
    return v * v * (3 - 2 * v);
}
// 0 before a, rising to 1 at b, held, falling from c to 0 at d.
inline float envelope(float t, float a, float b, float c, float d) {
    if (t <= a || t >= d) return 0;
    if (t < b) return smooth01((t - a) / (b - a));
    if (t > c) return 1 - smooth01((t - c) / (d - c));
    return 1;
}
// A quick squeeze and a slow release over one turn u (0..1): 0 -> 1 -> 0.
inline float squeeze(float u) {
    u = frac(u);
    return u < 0.3f ? std::sin(1.5707963f * u / 0.3f) : std::cos(1.5707963f * (u - 0.3f) / 0.7f);
}

struct MotionContext {
    MotionContext(const CreatureBlueprint& model, MotionKeys& keys, const MotionRequest& request);

    const CreatureBlueprint& model;
    MotionKeys& keys;
    MotionRequest request;
    float seconds = 1;  // real seconds of one pass (length / speed)
    float height = 1;   // the model's height
    float length = 1;   // the model's length

    int body = -1, head = -1, neck = -1;
    std::vector<int> legs, arms, eyes, ears, fins, tailFins, wings, extras;
    std::vector<int> tail;                    // the tail chain from the body out
    std::vector<int> segments;                // long-body links from the body back (body first)
    std::vector<std::vector<int>> tentacles;  // each chain from its root

    // Loops of `perSecond` beats a second over this clip: at least one, a whole number.
    int beats(float perSecond) const;
    bool has(const std::vector<int>& v) const { return !v.empty(); }
    // Mean hip-to-foot length of the legs that reach the ground straight down.
    float meanLegReach() const;
    // True when the leg swings about a level axis (under the body), not the vertical.
    bool swingsUnder(int leg) const;

    // Shared pieces of many loops.
    void blink(float at);               // eyes shut briefly at phase `at`
    void eyesShut();                    // eyes closed through the loop
    void breathe(int n, float amount);  // the body swells a little
    void wagTail(int n, float degrees, float lag = 0.12f, float phase = 0);
    void swayExtras(int n);
    void twitchEars(float at);
};

// The loops by motion (motion_roam.cpp and motion_poses.cpp).
void walkLoop(MotionContext& m);
void swimLoop(MotionContext& m);
void flyLoop(MotionContext& m);
void restLoop(MotionContext& m);
void eatLoop(MotionContext& m);
void playLoop(MotionContext& m);
void jumpLoop(MotionContext& m);
void sleepLoop(MotionContext& m);
void danceLoop(MotionContext& m);
void rollLoop(MotionContext& m);
void spinLoop(MotionContext& m);
void lookLoop(MotionContext& m);

bool isAquatic(MotionStyle s);

}  // namespace pellora::gen
