/*
 * Keeps the values in an ordered map of variants and answers every call from it, with no file and
 * no lock. The getters share one typed lookup, and the setters replace the whole variant, so a
 * key's type changes with its latest write.
 */
#include "platform/prefs/prefs.h"

namespace pl {

namespace {

// The value under `key` when it has type T, else null.
template <typename T, typename Map>
const T* findTyped(const Map& values, std::string_view key) {
    auto it = values.find(key);
    // get_if gives null for a variant of another type, so a mismatch looks the same to the getters
    // as an absent key.
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int MemoryPrefs::getInt(std::string_view key, int def) const {
    const int* v = findTyped<int>(values_, key);
    return v ? *v : def;
}

float MemoryPrefs::getFloat(std::string_view key, float def) const {
    const float* v = findTyped<float>(values_, key);
    return v ? *v : def;
}

std::string MemoryPrefs::getString(std::string_view key, std::string_view def) const {
    const std::string* v = findTyped<std::string>(values_, key);
    return v ? *v : std::string(def);
}

void MemoryPrefs::setInt(std::string_view key, int v) {
    values_.insert_or_assign(std::string(key), PrefValue(v));
}

void MemoryPrefs::setFloat(std::string_view key, float v) {
    // After setInt("a", 1) and setFloat("a", 2), getInt("a", 7) returns 7.
    values_.insert_or_assign(std::string(key), PrefValue(v));
}

void MemoryPrefs::setString(std::string_view key, std::string_view v) {
    values_.insert_or_assign(std::string(key), PrefValue(std::string(v)));
}

bool MemoryPrefs::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void MemoryPrefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

// The pointer aims into the map: it survives changes to other keys but not the removal of this
// one.
const PrefValue* MemoryPrefs::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemoryPrefs::set(std::string_view key, PrefValue value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

void MemoryPrefs::deleteAll() {
    values_.clear();
}

}  // namespace pl
