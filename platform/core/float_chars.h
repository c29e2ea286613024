#pragma once
// std::from_chars for floating point, which libc++ 13 (the web build's) lacks: the same contract
// (no locale, no leading whitespace or '+', result_out_of_range on overflow) on every library.

#include <charconv>
#include <system_error>

namespace pl {

std::from_chars_result floatFromChars(const char* first, const char* last, double& value);
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);

}  // namespace pl
