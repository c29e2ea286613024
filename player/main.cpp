// pellora: the desktop player and headless runner.

#include <cstdio>
#include <string>

#include "platform/core/heap_policy.h"
#include "player/options.h"
#include "player/player_app.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
    pl::returnLargeBlocksToTheSystem();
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
    const int status = pellora::runPlayer(*options);
#if defined(__SANITIZE_ADDRESS__)
    // Check for leaks now, while Mesa's worker threads are idle, not while exit tears them down.
    __lsan_do_leak_check();
#endif
    return status;
}
