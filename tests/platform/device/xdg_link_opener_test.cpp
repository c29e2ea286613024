// The real opener against a stand-in xdg-open found through PATH: the stand-in writes down
// its arguments, which shows that a link arrives as exactly one argument, untouched by any
// shell, that refused links start nothing, and that finished handlers are reaped.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/core/log.h"
#include "platform/device/links.h"
#include "temp_folder.h"

namespace pl {
namespace {

using namespace std::chrono_literals;

// Runs XdgLinkOpener against a shell script named xdg-open and judges it by the files the script
// leaves behind. SetUp() writes the script and builds a search path that begins with its folder; a
// test that relies on the script puts that path into PATH before opening a link. As the handler
// runs in its own process, waitFor() polls for its results, and running() falling to 0 shows that
// it was reaped.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 30s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // The condition is tried before the deadline is looked at, so it runs at least once,
        // whatever the limit.
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

class XdgLinkOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.setStderr(false);
        // Records the argument count, then each argument NUL-terminated; "done" last.
        const std::string script =
            "#!/bin/sh\n"
            "printf '%s\\n' \"$#\" > '" +
            (dir / "argc") +
            "'\n"
            "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
            (dir / "argv") +
            "'\n"
            ": > '" +
            (dir / "done") + "'\n";
        std::filesystem::create_directory(dir / "bin");
        test::writeText(dir / "bin/xdg-open", script);
        ::chmod((dir / "bin/xdg-open").c_str(), 0755);
        const char* path = std::getenv("PATH");
        searchPath = dir / "bin";
        if (path) searchPath += std::string(":") + path;
    }
    std::vector<std::string> recordedArguments() const {
        const std::string raw = test::readText(dir / "argv");
        std::vector<std::string> args;
        std::size_t start = 0;
        // Each NUL ends an argument, so spaces and newlines inside one survive; bytes after the
        // last NUL are left out.
        for (std::size_t nul; (nul = raw.find('\0', start)) != std::string::npos; start = nul + 1) {
            args.push_back(raw.substr(start, nul - start));
        }
        return args;
    }

    test::TempFolder dir;
    std::string searchPath;
    Log log;
    LogCapture capture{log};
};

TEST_F(XdgLinkOpenerTest, PassesTheLinkAsOneUntouchedArgument) {
    // Declared before the opener, so PATH is restored only after the opener is destroyed.
    test::ScopedEnv path("PATH", searchPath.c_str());
    XdgLinkOpener opener(log);
    // Characters a shell would act on: ; & $ * ( ) !
    const std::string url = "https://example.com/p;q?a=1&b=$HOME*(x)!&touch+" + (dir / "pwned");
    ASSERT_EQ(checkLink(url), LinkVerdict::Allowed) << "the test link must pass the check";
    ASSERT_TRUE(opener.open(url));
    // argc and argv may be read only once done exists, since the script creates it last.
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(dir / "done"); }));
    EXPECT_EQ(test::readText(dir / "argc"), "1\n");
    EXPECT_EQ(recordedArguments(), std::vector<std::string>{url});
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_TRUE(waitFor([&] { return opener.running() == 0; })) << "the handler was not reaped";
}

TEST_F(XdgLinkOpenerTest, RefusedLinksStartNothing) {
    test::ScopedEnv path("PATH", searchPath.c_str());
    XdgLinkOpener opener(log);
    const std::string hostile[] = {"javascript:alert(1)",
                                   "file:///etc/passwd",
                                   "smb://host/share",
                                   "-https://example.com",
                                   "https://example.com/\"$(touch " + (dir / "pwned") + ")\"",
                                   "https://example.com/$(id)",
                                   "https://example.com/a b",
                                   "https://example.com/?" + std::string(100 * 1024, 'a')};
    for (const std::string& url : hostile)
        EXPECT_FALSE(opener.open(url));
    EXPECT_EQ(opener.running(), 0);
    // Gives a handler started by mistake time to leave its argc file; without the wait, the checks
    // below could pass too early.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(dir / "argc"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    // One refusal for each of the eight entries in hostile.
    EXPECT_EQ(opener.refusedCount(), 8);
}

TEST_F(XdgLinkOpenerTest, ManyHandlersAreAllReaped) {
    test::ScopedEnv path("PATH", searchPath.c_str());
    XdgLinkOpener opener(log);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(opener.open("https://example.com/" + std::to_string(i)));
    }
    // The ten handlers may overlap; the count has to come back to 0 for all of them together.
    EXPECT_TRUE(waitFor([&] { return opener.running() == 0; }));
}

TEST_F(XdgLinkOpenerTest, AMissingHandlerIsReportedNotFatal) {
    XdgLinkOpener opener(log, "pellora-no-such-handler");
    // A failed start shows in open()'s own result, and the handler is not counted as running.
    EXPECT_FALSE(opener.open("https://example.com/"));
    EXPECT_TRUE(capture.contains("links: cannot start pellora-no-such-handler: "));
    EXPECT_EQ(opener.running(), 0);
}

}  // namespace
}  // namespace pl
