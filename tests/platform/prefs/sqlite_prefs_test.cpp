// The SQLite store on real files: values survive a reopen, a write is committed when its setter
// returns, a locked file is waited for, and a path where no file can live falls back to memory.

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "sqlite_peek.h"
#include "temp_folder.h"

namespace pl {
namespace {

namespace fs = std::filesystem;

class SqlitePrefsTest : public ::testing::Test {
  protected:
    SqlitePrefsTest() { log.setStderr(false); }
    test::TempFolder folder;
    Log log;
    LogCapture capture{log};
    const std::string path = folder / "prefs.db";
};

TEST_F(SqlitePrefsTest, ValuesAndTypesSurviveAReopen) {
    {
        auto prefs = SqlitePrefs::open(path, log);
        prefs->setInt("toplamPuan", 1234);
        prefs->setString("lockedButtonArr", "AQIDBA==");
        prefs->setFloat("kayitlireklamsayisi", 0.1f);
        prefs->setInt("CarRenk", 5);
        prefs->deleteKey("CarRenk");
        prefs->setString("gone", "soon");
        prefs->setInt("gone", 9);  // the type changes with the last write
    }
    auto prefs = SqlitePrefs::open(path, log);
    EXPECT_TRUE(prefs->persistent());
    EXPECT_EQ(prefs->getInt("toplamPuan", -1), 1234);
    EXPECT_EQ(prefs->getString("lockedButtonArr"), "AQIDBA==");
    EXPECT_EQ(prefs->getFloat("kayitlireklamsayisi"), 0.1f);
    EXPECT_EQ(prefs->getString("toplamPuan", "def"), "def");
    EXPECT_FALSE(prefs->hasKey("CarRenk"));
    EXPECT_EQ(prefs->getInt("gone"), 9);
    EXPECT_EQ(prefs->getString("gone", "def"), "def");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
}

TEST_F(SqlitePrefsTest, AWriteIsCommittedWhenTheSetterReturns) {
    auto prefs = SqlitePrefs::open(path, log);
    prefs->setInt("toplamPuan", 77);
    // Another connection sees it while the store is still open: nothing waits in a buffer or an
    // open transaction.
    EXPECT_EQ(test::peek(path, "SELECT value FROM prefs WHERE key = 'toplamPuan'"),
              std::vector<std::string>{"77"});
    prefs->deleteKey("toplamPuan");
    EXPECT_EQ(test::peek(path, "SELECT count(*) FROM prefs"), std::vector<std::string>{"0"});
    // Write-ahead log: a commit is one synced append, and a killed writer leaves no torn pages.
    EXPECT_EQ(test::peek(path, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SqlitePrefsTest, MissingParentFoldersAreCreated) {
    const std::string deep = folder / "a/b/c/prefs.db";
    {
        auto prefs = SqlitePrefs::open(deep, log);
        EXPECT_TRUE(prefs->persistent());
        prefs->setInt("x", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(deep));
    EXPECT_EQ(SqlitePrefs::open(deep, log)->getInt("x"), 1);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
}

TEST_F(SqlitePrefsTest, NoPlaceForAFileFallsBackToMemory) {
    // A file where the folder should be: neither the folder nor the store can be made, and no
    // amount of moving aside helps.
    std::ofstream(folder / "blocker") << "a file, not a folder";
    const std::string blocked = folder / "blocker/prefs.db";
    auto prefs = SqlitePrefs::open(blocked, log);
    EXPECT_FALSE(prefs->persistent());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].rfind("prefs: cannot use a store at " + blocked + " (", 0), 0u)
        << capture.lines()[0];
    EXPECT_TRUE(capture.contains("; keeping preferences in memory for this run"));

    // The app keeps running on the values in memory.
    prefs->setInt("toplamPuan", 12);
    prefs->setString("s", "t");
    EXPECT_EQ(prefs->getInt("toplamPuan"), 12);
    EXPECT_EQ(prefs->getString("s"), "t");
    EXPECT_EQ(prefs->getFloat("s", 2.0f), 2.0f);
    EXPECT_TRUE(fs::is_regular_file(folder / "blocker"));  // untouched
}

TEST_F(SqlitePrefsTest, AWriteWaitsForAnotherConnectionsLock) {
    auto prefs = SqlitePrefs::open(path, log);
    prefs->setInt("toplamPuan", 1);

    // Another connection takes the write lock and keeps it for a while.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs "
                           "VALUES('theirs', 'int', 5)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::atomic<bool> released{false};
    std::thread holder([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        released = true;
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    prefs->setInt("toplamPuan", 2);  // blocks until the lock is free, then commits
    const bool waited = released;
    holder.join();
    sqlite3_close(other);

    EXPECT_TRUE(waited) << "the write returned while the other connection held the lock";
    EXPECT_EQ(prefs->getInt("toplamPuan"), 2);
    EXPECT_EQ(prefs->getInt("theirs"), 5);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
}

TEST_F(SqlitePrefsTest, MalformedRowsReadAsDefaultsWithALogLine) {
    auto prefs = SqlitePrefs::open(path, log);
    // Rows no setter writes: a kind that does not match the value, an int past 32 bits, a float
    // past float range, an unknown kind.
    test::peek(path,
               "INSERT INTO prefs VALUES ('text int', 'int', 'abc'), ('big', 'int', 1099511627776),"
               " ('huge', 'float', 1e300), ('odd', 'colour', 3)");
    EXPECT_EQ(prefs->getInt("text int", 4), 4);
    EXPECT_EQ(prefs->getString("text int", "d"), "d");
    EXPECT_EQ(prefs->getInt("big", 4), 4);
    EXPECT_EQ(prefs->getFloat("huge", 4.0f), 4.0f);
    EXPECT_EQ(prefs->getInt("odd", 4), 4);
    EXPECT_TRUE(capture.contains("prefs: cannot read \"text int\": malformed row"));
    EXPECT_TRUE(capture.contains("prefs: cannot read \"big\": malformed row"));
    EXPECT_TRUE(capture.contains("prefs: cannot read \"huge\": malformed row"));
    EXPECT_TRUE(capture.contains("prefs: cannot read \"odd\": malformed row"));
    // A setter repairs the row.
    prefs->setInt("big", 8);
    EXPECT_EQ(prefs->getInt("big", 4), 8);
}

TEST_F(SqlitePrefsTest, AZeroLengthFileIsAnEmptyStoreAndIsKept) {
    std::ofstream(path, std::ios::binary).flush();
    auto prefs = SqlitePrefs::open(path, log);
    EXPECT_TRUE(prefs->persistent());
    prefs->setInt("x", 3);
    EXPECT_EQ(prefs->getInt("x"), 3);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
              std::ptrdiff_t{3})  // prefs.db, -wal and -shm: nothing moved aside
        << "unexpected files next to the store";
}

}  // namespace
}  // namespace pl
