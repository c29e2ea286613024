#pragma once
// Turning numbers and numeric text into ints the lenient way: cut toward zero, clamped to the
// int range, never undefined behaviour on a huge value.

#include <optional>
#include <string_view>

namespace pl {

// Cuts toward zero and clamps to [INT_MIN, INT_MAX]; NaN gives 0.
int cutToInt(double value);

// Reads text that holds one decimal number, surrounded by optional white space ("12", " 7",
// "-3.9", "+1e3", ".5"); the result is cut toward zero and clamped. Anything else (empty text,
// "12abc", "0x10", "inf", "1,5") gives nullopt.
std::optional<int> numericTextToInt(std::string_view text);

}  // namespace pl
