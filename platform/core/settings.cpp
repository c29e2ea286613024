/*
 * Answers typed questions about settings that are stored as text. Each getter looks its key up in
 * one map, converts the text on every call and hands back the caller's default when the key is
 * absent or the text does not convert. Only has() and getList() consult both maps, the plain
 * values and the lists.
 */
#include "platform/core/settings.h"

#include "platform/core/format.h"

namespace pl {

bool Settings::has(std::string_view key) const {
    return values_.find(key) != values_.end() || lists_.find(key) != lists_.end();
}

std::string Settings::getString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : std::string(def);
}

int Settings::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    int v = 0;
    // The end check comes first, so a missing key is never dereferenced.
    return it != values_.end() && parseInt(it->second, v) ? v : def;
}

float Settings::getFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    float v = 0;
    return it != values_.end() && parseFloat(it->second, v) ? v : def;
}

bool Settings::getBool(std::string_view key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // The match is exact: "True" or "yes" gives the default.
    if (it->second == "true" || it->second == "1") return true;
    if (it->second == "false" || it->second == "0") return false;
    return def;
}

std::vector<std::string> Settings::getList(std::string_view key,
                                           const std::vector<std::string>& def) const {
    // A real list wins over a plain value under the same key.
    if (auto it = lists_.find(key); it != lists_.end()) return it->second;
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    std::vector<std::string> out;
    std::string_view s = it->second;
    // Example: "a, b,,c" splits into "a", " b", "" and "c", and yields a, b, c. Only spaces are
    // trimmed, and empty parts are dropped.
    while (!s.empty()) {
        auto comma = s.find(',');
        std::string_view part = s.substr(0, comma);
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        if (!part.empty()) out.emplace_back(part);
        if (comma == std::string_view::npos) break;
        s.remove_prefix(comma + 1);
    }
    // A key whose value is empty text gives an empty list here, not the default.
    return out;
}

}  // namespace pl
