#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the
// change applied. Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; the Back and
// Elastic families overshoot in between.

#include <string_view>

namespace pl {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Number of ease kinds, for tables and loops over all of them.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased share of the change at progress `t`; t is clamped to [0, 1].
float ease(Ease kind, float t);

// The kind's name as written in scenes and settings ("OutQuad").
std::string_view easeName(Ease kind);
// The kind named `name`; false (and `out` untouched) for an unknown name.
bool easeFromName(std::string_view name, Ease& out);

}  // namespace pl
