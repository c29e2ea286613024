#pragma once
// UTF-8 decoding for texts ("Balık", "İnek", "Şahin").

#include <string>
#include <string_view>

namespace pl {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code points of `text`. Malformed sequences (stray continuation bytes, truncated or
// overlong forms, surrogates, values past U+10FFFF) each become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// True when `text` is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

}  // namespace pl
