#pragma once
// The tour: a built-in scenario that walks through the app and saves screenshots into a folder.

#include <string>

namespace pellora {

// The tour's scenario text, saving its screenshots under `dir`.
std::string tourScenario(const std::string& dir);

}  // namespace pellora
