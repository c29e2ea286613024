#pragma once
// Settings: the built-in defaults, then the settings file (a JSON object of keys), then each
// --set KEY=VALUE. Every key is documented in the README.

#include <string>
#include <vector>

#include "platform/core/settings.h"

namespace pellora {

// The defaults every run starts from.
pl::Settings defaultSettings();

// Applies a JSON settings file. False with "FILE:LINE: why" in `error` when the file cannot be
// read, is not a JSON object, names an unknown key or gives a key the wrong type.
bool applySettingsFile(const std::string& path, pl::Settings& settings, std::string& error);

// Applies "KEY=VALUE" overrides; a list value is comma-separated. False on an unknown key.
bool applySettingOverrides(const std::vector<std::string>& sets, pl::Settings& settings,
                           std::string& error);

}  // namespace pellora
