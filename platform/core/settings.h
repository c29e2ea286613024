#pragma once
// The player's settings as the app reads them: text values and lists by key. Filled by the
// player from the settings file and --set; registered as a service so components can read them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

class Settings {
  public:
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    void setList(std::string key, std::vector<std::string> items) {
        lists_[std::move(key)] = std::move(items);
    }
    bool has(std::string_view key) const;

    std::string getString(std::string_view key, std::string_view def = "") const;
    // The value read as a whole number; `def` when absent or not a number.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0) const;
    // "true"/"false"/"1"/"0"; `def` otherwise.
    bool getBool(std::string_view key, bool def = false) const;
    // A list; a plain value reads as a list split at commas; `def` when absent.
    std::vector<std::string> getList(std::string_view key,
                                     const std::vector<std::string>& def = {}) const;

    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }
    const std::map<std::string, std::vector<std::string>, std::less<>>& lists() const {
        return lists_;
    }

  private:
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, std::vector<std::string>, std::less<>> lists_;
};

}  // namespace pl
