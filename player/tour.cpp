#include "player/tour.h"

namespace pellora {

std::string tourScenario(const std::string& dir) {
    const std::string d = dir.empty() ? "." : dir;
    std::string s;
    s += "wait 0.3\n";
    s += "screenshot \"" + d + "/01-loading.png\"\n";
    s += "wait 3\n";
    s += "screenshot \"" + d + "/02-first-opening.png\"\n";
    s += "quit\n";
    return s;
}

}  // namespace pellora
