// pellora: the desktop player and headless runner.

#include <cstdio>
#include <string>

#include "player/options.h"
#include "player/player_app.h"

int main(int argc, char** argv) {
    std::string error, help;
    auto options = pellora::parseOptions(argc, argv, error, help);
    if (!options) {
        if (!help.empty()) {
            std::fputs(help.c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "pellora: %s\n", error.c_str());
        return 2;
    }
    return pellora::runPlayer(*options);
}
