#pragma once
// Key names as hosts, scenarios and components write them ("left", "w", "space", "escape").

#include <string>
#include <string_view>

namespace pl {

// The canonical form of a key name: lower case without spaces, underscores or dashes, with the
// usual aliases folded ("up arrow", "UpArrow" and "arrowup" are "up"; "esc" is "escape";
// "enter" is "return"; "Left Shift" is "leftshift"). Empty for an empty or blank name.
std::string canonicalKeyName(std::string_view name);

}  // namespace pl
