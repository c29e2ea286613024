// A writer killed with SIGKILL at random moments, over and over, on one store: after every kill
// the file must pass PRAGMA integrity_check, open without being moved aside, and hold at least
// the last value the writer acknowledged. Even rounds kill while the writer is counting, odd
// rounds at any moment from its start (opening, recovering the log, creating the table).
//
// PELLORA_CRASH_KILLS sets the number of kills (default 200); PELLORA_CRASH_SEED replays a run.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "sqlite_peek.h"
#include "temp_folder.h"

extern char** environ;

namespace pl {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A positive integer from the environment, or `fallback` when the variable is not set.
long fromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value <= 0) {
        ADD_FAILURE() << name << " must be a positive integer, not \"" << text << "\"";
        return fallback;
    }
    return value;
}

// A running writer and what it has printed so far.
class Writer {
  public:
    Writer(const std::string& store) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        std::string program = PELLORA_CRASH_WRITER;
        std::string arg = store;
        char* argv[] = {program.data(), arg.data(), nullptr};
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        if (rc != 0) {
            ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(rc);
            pid_ = -1;
        }
    }
    ~Writer() {
        if (pid_ > 0) killAndWait();
        if (out_ >= 0) close(out_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool started() const { return pid_ > 0; }

    // Collects output for `time`, or until a first full line when `untilLine` is set. False when
    // the output ended (the writer is gone).
    bool read(milliseconds time, bool untilLine = false) {
        const auto deadline = Clock::now() + time;
        while (!(untilLine && text_.find('\n') != std::string::npos)) {
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return true;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            if (!readSome()) return false;
        }
        return true;
    }

    // Kills the writer, takes the rest of its output and returns its wait status.
    int killAndWait() {
        kill(pid_, SIGKILL);
        while (readSome()) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    // The values on complete lines; a line cut by the kill does not count.
    std::vector<long> acknowledged() const {
        std::vector<long> values;
        size_t begin = 0;
        for (size_t end; (end = text_.find('\n', begin)) != std::string::npos; begin = end + 1)
            values.push_back(std::stol(text_.substr(begin, end - begin)));
        return values;
    }

  private:
    bool readSome() {
        char chunk[4096];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n > 0) text_.append(chunk, static_cast<size_t>(n));
        return n > 0 || (n < 0 && errno == EINTR);
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string text_;
};

std::vector<std::string> movedAside(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

TEST(PrefsCrash, AKilledWriterNeverLosesAnAcknowledgedValue) {
    const long kills = fromEnvironment("PELLORA_CRASH_KILLS", 200);
    const long seed = fromEnvironment("PELLORA_CRASH_SEED", std::random_device{}() % 1000000 + 1);
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::uniform_int_distribution<int> delayMs(0, 30);
    RecordProperty("seed", std::to_string(seed));

    test::TempFolder folder;
    const std::string path = folder / "prefs.db";
    long lastAck = 0;  // the highest value any writer acknowledged
    long acks = 0;
    long roundsWithAcks = 0;
    const auto start = Clock::now();

    for (long round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " of " + std::to_string(kills) +
                     ", PELLORA_CRASH_SEED=" + std::to_string(seed));
        Writer writer(path);
        ASSERT_TRUE(writer.started());
        const bool whileCounting = round % 2 == 0;
        if (whileCounting) {
            ASSERT_TRUE(writer.read(milliseconds(10000), true)) << "the writer printed nothing";
        }
        writer.read(milliseconds(delayMs(rng)));
        const int status = writer.killAndWait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself (wait status " << status
            << "); exit 3 means the store it found did not open cleanly";

        const std::vector<long> values = writer.acknowledged();
        for (long v : values) {
            // Each writer starts from the stored value: a lower one means a lost write.
            ASSERT_GT(v, lastAck) << "the writer counted from a value below one acknowledged";
            lastAck = v;
        }
        acks += static_cast<long>(values.size());
        if (!values.empty()) ++roundsWithAcks;

        if (!fs::exists(path)) {
            ASSERT_EQ(lastAck, 0) << "the store file vanished";
            continue;
        }
        ASSERT_EQ(test::integrity(path), "ok");
        ASSERT_EQ(movedAside(folder.path()), std::vector<std::string>{});
        if (lastAck > 0) {
            const std::vector<std::string> stored =
                test::peek(path, "SELECT value FROM prefs WHERE key = 'counter'");
            ASSERT_EQ(stored.size(), 1u);
            ASSERT_GE(std::stol(stored[0]), lastAck) << "an acknowledged write was lost";
        }
        // Now and then through the store itself, which also checkpoints the log as it closes.
        if (round % 25 == 24) {
            Log log;
            log.setStderr(false);
            LogCapture capture(log);
            auto prefs = SqlitePrefs::open(path, log);
            ASSERT_TRUE(prefs->persistent());
            ASSERT_GE(prefs->getInt("counter"), lastAck);
            ASSERT_EQ(capture.lines(), std::vector<std::string>{});
        }
    }

    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << "crash test: " << kills << " kills, " << acks << " acknowledged writes, "
              << roundsWithAcks << " rounds with writes, last value " << lastAck << ", " << seconds
              << " s, PELLORA_CRASH_SEED=" << seed << "\n";
    // Every counting round acknowledged at least one write, so the kills did hit live writes.
    EXPECT_GE(roundsWithAcks, kills / 2);
    EXPECT_GE(lastAck, acks);

    Log log;
    log.setStderr(false);
    LogCapture capture(log);
    auto prefs = SqlitePrefs::open(path, log);
    EXPECT_TRUE(prefs->persistent());
    EXPECT_GE(prefs->getInt("counter"), lastAck);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pl
