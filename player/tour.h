#pragma once
// The tour: a built-in scenario that walks through the app and saves screenshots into a folder.

#include <string>
#include <utility>
#include <vector>

namespace pellora {

// The tour's scenario text, saving its screenshots under `dir`.
std::string tourScenario(const std::string& dir);

// Settings the tour runs with unless the command line gives them.
std::vector<std::pair<std::string, std::string>> tourSettings();

}  // namespace pellora
