#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/core/log.h"
#include "platform/device/links.h"

extern char** environ;

namespace pl {
namespace {

// The link as it may appear in a log line: control and non-ASCII bytes escaped, long links cut.
std::string printable(std::string_view url) {
    constexpr std::size_t kShown = 160;
    std::string out;
    for (std::size_t i = 0; i < url.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c >= 0x7F || c == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > kShown) out += "... (" + std::to_string(url.size()) + " bytes)";
    return out;
}

}  // namespace

bool LinkOpener::open(std::string_view url) {
    const LinkVerdict verdict = checkLink(url);
    if (verdict != LinkVerdict::Allowed) {
        ++refused_;
        log_.write("links: refused (" + std::string(linkVerdictText(verdict)) + ") " +
                   printable(url));
        return false;
    }
    log_.write("links: open " + printable(url));
    return launch(std::string(url));
}

XdgLinkOpener::XdgLinkOpener(Log& log, std::string program)
    : LinkOpener(log), program_(std::move(program)) {}

XdgLinkOpener::~XdgLinkOpener() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (reaper_.joinable()) reaper_.join();
}

int XdgLinkOpener::running() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(children_.size());
}

bool XdgLinkOpener::launch(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    // No terminal input for the handler; its own process group, so that a Ctrl-C meant for
    // the app does not close the browser; default signal handling and an empty mask.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::string program = program_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, program_.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) {
        log_.write("links: cannot start " + program_ + ": " + std::strerror(rc));
        return false;
    }

    std::lock_guard lock(mutex_);
    children_.push_back(pid);
    if (!reaper_.joinable()) {
        try {
            reaper_ = std::thread([this] { reap(); });
        } catch (...) {
            log_.write("links: cannot start the reaper thread");
        }
    }
    wake_.notify_all();
    return true;
}

// Waits, without blocking on any child, until every started handler has been reaped; sleeps
// while there is none. Only our own pids are waited for, never "any child".
void XdgLinkOpener::reap() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        for (std::size_t i = 0; i < children_.size();) {
            int status = 0;
            const pid_t r = ::waitpid(children_[i], &status, WNOHANG);
            if (r == children_[i] || (r < 0 && errno == ECHILD)) {
                children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        if (children_.empty()) {
            wake_.wait(lock, [this] { return stopping_ || !children_.empty(); });
        } else {
            wake_.wait_for(lock, std::chrono::milliseconds(50));
        }
    }
}

}  // namespace pl
