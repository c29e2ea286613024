#pragma once
// The paint colours of the model's body, shared by index between ColorChange (which stores the
// index under "CarRenk") and BaslangicSahne (which paints the stored one at start).

#include <array>
#include <string_view>

#include "platform/math/vec.h"

namespace pellora {

// The preference key of the chosen colour's index (integer 0 to 5; 0 when absent).
inline constexpr std::string_view kCarRenkKey = "CarRenk";

// Black, green, yellow (255, 235, 4), red, magenta, white.
inline constexpr std::array<pl::Color, 6> kCarColours{{
    {0, 0, 0, 1},
    {0, 1, 0, 1},
    {1, 0.92156863f, 0.015686275f, 1},
    {1, 0, 0, 1},
    {1, 0, 1, 1},
    {1, 1, 1, 1},
}};

}  // namespace pellora
