// prefs_crash_writer PATH: the process the crash test kills. Opens the store at PATH and counts
// the integer "counter" up from its stored value for ever; each value goes to standard output,
// one line, flushed, only after setInt has returned, so every printed value is acknowledged.
// Between counts it rewrites a string of changing length, so pages split, overflow and the
// write-ahead log reaches its checkpoints while the process can be killed.
//
// Exit status (it is only ever meant to die by SIGKILL): 2 bad arguments, 3 the store did not open
// cleanly, 4 a write failed, 5 orphaned, 6 ran too long.

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

int main(int argc, char** argv) {
    // Die with the test, so a failed test leaves no writer behind.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1) return 5;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }

    pl::Log log;  // lines also go to standard error, where the test shows them
    pl::LogCapture capture(log);
    auto prefs = pl::SqlitePrefs::open(argv[1], log);
    // Any line here means the store was moved aside or not usable: the last run left it broken.
    if (!prefs->persistent() || !capture.lines().empty()) return 3;

    const auto start = std::chrono::steady_clock::now();
    for (int value = prefs->getInt("counter", 0) + 1;; ++value) {
        prefs->setInt("counter", value);
        if (!capture.lines().empty()) return 4;
        std::printf("%d\n", value);
        std::fflush(stdout);
        prefs->setString("pad", std::string(static_cast<size_t>(value % 7) * 9000,
                                            static_cast<char>('a' + value % 26)));
        if (!capture.lines().empty()) return 4;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) return 6;
    }
}
