/*
 * Reduces a key name to one spelling in two steps: it drops separators and lowers ASCII letters,
 * then looks the result up in a small alias table. A name without an alias comes back in its
 * folded form, so unknown keys are not rejected.
 */
#include "platform/input/internal/key_names.h"

#include <array>
#include <utility>

namespace pl {

namespace {

// Aliases after lower-casing and removing spaces, underscores and dashes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kAliases{{
    {"uparrow", "up"},
    {"arrowup", "up"},
    {"downarrow", "down"},
    {"arrowdown", "down"},
    {"leftarrow", "left"},
    {"arrowleft", "left"},
    {"rightarrow", "right"},
    {"arrowright", "right"},
    {"esc", "escape"},
    {"enter", "return"},
    {"spacebar", "space"},
    {"lshift", "leftshift"},
    {"rshift", "rightshift"},
    {"bksp", "backspace"},
}};

}  // namespace

std::string canonicalKeyName(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (char c : name) {
        if (c == ' ' || c == '_' || c == '-' || c == '\t') continue;
        // Plain ASCII arithmetic keeps the result independent of the locale; bytes outside A to Z
        // pass through unchanged.
        folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    for (const auto& [alias, canonical] : kAliases)
        if (folded == alias) return std::string(canonical);
    return folded;
}

}  // namespace pl
