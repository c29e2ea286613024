/*
 * Computes easing curves and translates between curve kinds and their names. ease() settles the
 * end points first and then evaluates one formula per kind, with no state kept between calls. Many
 * Out curves are the In curve turned about the centre, and the InOut curves join two half-size
 * pieces at t = 0.5. The name functions rely on the table's index being the enum value.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>

namespace pl {

namespace {

constexpr float kHalfPi = 1.57079633f;
constexpr float kPiF = 3.14159265f;
constexpr float kBack = 1.70158f;                    // overshoot of the Back family
constexpr float kBackInOut = kBack * 1.525f;         // the same, spread over both halves
// The sine's argument advances by 10 over the whole curve, and one cycle takes 3 of those units.
constexpr float kElastic = 2.0f * kPiF / 3.0f;       // period 0.3 of the whole
constexpr float kElasticInOut = 2.0f * kPiF / 4.5f;  // period 0.45 of the whole

// Four parabolas with the same steepness. Since n equals d * d, each piece reaches exactly 1 where
// it meets the next, and the dips between bounces bottom out at 0.75, 0.9375 and 0.984375.
float outBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-curves of the power families; Out and InOut are built from them.
float inPower(float t, int power) {
    float r = t;
    for (int i = 1; i < power; ++i)
        r *= t;
    return r;
}

// The In curve turned about the centre: for t = 0.5 and power 2, 1 - 0.5 * 0.5 gives 0.75.
float outPower(float t, int power) {
    return 1.0f - inPower(1.0f - t, power);
}

float inOutPower(float t, int power) {
    return t < 0.5f ? inPower(2.0f * t, power) * 0.5f
                    : 1.0f - inPower(2.0f - 2.0f * t, power) * 0.5f;
}

// The order must follow the Ease enum. A surplus name does not compile, but a missing one leaves
// an empty entry at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",    "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",   "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",    "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic", "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",  "OutBounce",
    "InOutBounce",
};

}  // namespace

float ease(Ease kind, float t) {
    // These two returns make the ends exact, which some formulas are not: InExpo would give 2^-10,
    // about 0.001, at t = 0.
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (kind) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPiF * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return inPower(t, 2);
        case Ease::OutQuad:
            return outPower(t, 2);
        case Ease::InOutQuad:
            return inOutPower(t, 2);
        case Ease::InCubic:
            return inPower(t, 3);
        case Ease::OutCubic:
            return outPower(t, 3);
        case Ease::InOutCubic:
            return inOutPower(t, 3);
        case Ease::InQuart:
            return inPower(t, 4);
        case Ease::OutQuart:
            return outPower(t, 4);
        case Ease::InOutQuart:
            return inOutPower(t, 4);
        case Ease::InQuint:
            return inPower(t, 5);
        case Ease::OutQuint:
            return outPower(t, 5);
        case Ease::InOutQuint:
            return inOutPower(t, 5);
        case Ease::InExpo:
            return std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
        case Ease::InCirc:
            // The early returns keep t between 0 and 1, so the square roots of the Circ family get
            // no negative argument, which would yield NaN.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f
                       ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                       : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) * 0.5f;
        case Ease::InElastic:
            // A sine whose swing grows towards the end and dips below 0 on the way: at t = 0.5 it
            // gives -0.015625. OutElastic mirrors this with 1.015625.
            return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic:
            // At t = 0.5 the sine's angle is -90 degrees, so both branches give 0.5 and the curve
            // has no jump.
            return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * kElasticInOut)) *
                                  0.5f
                            : std::exp2(-20.0f * t + 10.0f) *
                                      std::sin((20.0f * t - 11.125f) * kElasticInOut) * 0.5f +
                                  1.0f;
        case Ease::InBack:
            // The squared term wins early on and pulls the curve below 0, to about -0.088 at t =
            // 0.5.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2.0f * t;
            // The second half uses u - 2, which runs from -1 to 0, so the pull-back of the first
            // half becomes an overshoot past 1.
            return t < 0.5f ? u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f
                            : ((u - 2.0f) * (u - 2.0f) *
                                   ((kBackInOut + 1.0f) * (u - 2.0f) + kBackInOut) +
                               2.0f) *
                                  0.5f;
        }
        case Ease::InBounce:
            return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            // Each half rescales t to a full bounce: t = 0.25 takes outBounce(0.5) = 0.765625 and
            // gives about 0.117.
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) * 0.5f
                            : (1.0f + outBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only for a value outside the enumerators, which then acts as Linear; easeName()
    // falls back the same way.
    return t;
}

std::string_view easeName(Ease kind) {
    const int i = static_cast<int>(kind);
    return i >= 0 && i < kEaseCount ? kNames[static_cast<std::size_t>(i)] : "Linear";
}

bool easeFromName(std::string_view name, Ease& out) {
    for (int i = 0; i < kEaseCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) {
            // The position in the table is the enum value, so a name from easeName() leads back to
            // the same kind.
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

}  // namespace pl
