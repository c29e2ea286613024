// Atomic writes on real files: replaced whole or not at all, and no temporary file left over.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/device/files.h"
#include "temp_folder.h"

namespace pl {
namespace {

// Checks whole-file writes, folder creation and capped reads on real files in a temporary folder.
// The write tests share a fixture with a captured log and list the folder afterwards, where a
// leftover temporary file would show. To make a write fail partway, FileSizeLimit lowers the
// process's own limit for the length of a block.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Limits the size of files this process may write while it lives (writes beyond fail with
// EFBIG instead of raising SIGXFSZ).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Done before the limit is lowered, since the signal's default action ends the process.
        // The destructor goes the other way round and lifts the limit before the old handler
        // returns.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        // Only the soft limit changes. An unprivileged process could not raise a lowered hard
        // limit again, and the destructor's restore would fail.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit old_{};
    void (*old_handler_)(int);
};

class WriteFileAtomic : public ::testing::Test {
  protected:
    void SetUp() override { log.setStderr(false); }
    Log log;
    LogCapture capture{log};
    test::TempFolder dir;
};

TEST_F(WriteFileAtomic, WritesAndReplacesWholeFiles) {
    const std::string path = dir / "shared img.png";
    ASSERT_TRUE(writeFileAtomic(path, bytesOf("first version"), &log));
    EXPECT_EQ(test::readText(path), "first version");
    ASSERT_TRUE(writeFileAtomic(path, bytesOf("2nd"), &log));
    EXPECT_EQ(test::readText(path), "2nd");
    // Empty content is a valid write: the file stays, with no bytes in it.
    ASSERT_TRUE(writeFileAtomic(path, {}, &log));
    EXPECT_EQ(test::readText(path), "");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"shared img.png"});
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(WriteFileAtomic, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const std::string path = dir / "photo.png";
    ASSERT_TRUE(writeFileAtomic(path, bytesOf("old picture"), &log));
    std::string error;
    {
        FileSizeLimit limit(4096);  // the disk "fills up" after 4 KiB
        // 100000 bytes cannot fit under 4096, so the write has to break off. The block ends before
        // the checks, which run with the old limit back.
        const std::vector<std::uint8_t> big(100000, 0xAB);
        EXPECT_FALSE(writeFileAtomic(path, big, &log, &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test::readText(path), "old picture");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"photo.png"});
    EXPECT_TRUE(capture.contains("files: cannot write " + path + ": "));
}

TEST_F(WriteFileAtomic, RefusesTargetsItCannotReplace) {
    std::filesystem::create_directory(dir / "a folder");
    struct Case {
        // A target that is a folder, one whose parent folder does not exist (writing does not
        // create it), and a path with no file name.
        std::string path;
    } cases[] = {{dir / "a folder"}, {dir / "missing/photo.png"}, {dir.path() + "/"}};
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(writeFileAtomic(c.path, bytesOf("x"), &log, &error)) << c.path;
        EXPECT_FALSE(error.empty()) << c.path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a folder"));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"a folder"});
}

TEST(EnsureFolder, CreatesNestedFoldersAndRefusesFiles) {
    test::TempFolder dir;
    EXPECT_TRUE(ensureFolder(dir / "data/Photo/deeper"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/Photo/deeper"));
    EXPECT_TRUE(ensureFolder(dir / "data/Photo/"));  // exists already, trailing slash
    test::writeText(dir / "file", "x");
    std::string error;
    EXPECT_FALSE(ensureFolder(dir / "file", &error));
    EXPECT_FALSE(ensureFolder(dir / "file/below", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ensureFolder("", &error));
}

TEST(ReadFile, ReadsWithinTheCapOnly) {
    test::TempFolder dir;
    test::writeText(dir / "f", "hello");
    std::vector<std::uint8_t> out;
    std::string error;
    ASSERT_TRUE(readFile(dir / "f", out, &error));
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello");
    // The cap of 4 is one byte short of the five in the file. The output still held the earlier
    // read and must come back empty, so that a caller cannot take old bytes for new ones.
    EXPECT_FALSE(readFile(dir / "f", out, &error, 4));
    EXPECT_EQ(error, "file too large: " + (dir / "f"));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(readFile(dir / "missing", out, &error));
    EXPECT_FALSE(readFile(dir.path(), out, &error));
    EXPECT_EQ(error, "not a regular file: " + dir.path());
}

}  // namespace
}  // namespace pl
