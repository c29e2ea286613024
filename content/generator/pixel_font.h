#pragma once
// A tiny built-in 5 x 7 pixel font (capital letters, digits and '?') for the pictures drawn
// without a renderer, so headless runs need no font file.

#include <cstdint>

namespace pellora::gen {

// The glyph of `c` (lower case is drawn as upper case; unknown characters as '?'): seven rows
// of five bits, the highest of the five bits the leftmost pixel.
const std::uint8_t* glyph5x7(char c);

}  // namespace pellora::gen
