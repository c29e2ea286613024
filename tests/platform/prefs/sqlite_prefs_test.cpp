// The SQLite store on real files: values survive a reopen, a write is committed when its setter
// returns, writes to a locked file wait and are saved once it is free, rows of another version
// stay, and a path where no file can live falls back to memory.

#include <sqlite3.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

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

// Another connection that takes the write lock and keeps it until release().
class LockHolder {
  public:
    explicit LockHolder(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_,
                               "BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs "
                               "VALUES('theirs', 'int', 5)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ~LockHolder() { sqlite3_close(db_); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    // What the holder's connection sees under `key` ("-" when absent).
    std::string value(const std::string& key) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string out = "-";
        if (sqlite3_step(s) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return out;
    }
    void release() { EXPECT_EQ(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK); }

  private:
    sqlite3* db_ = nullptr;
};

TEST_F(SqlitePrefsTest, WritesToALockedStoreWaitInOrderAndAreSavedOnceItIsFree) {
    auto prefs = SqlitePrefs::open(path, log);
    prefs->setInt("toplamPuan", 1);
    prefs->setString("gone", "soon");

    LockHolder other(path);
    // Each call returns while the lock is held; the writes wait, in order, and reads see them.
    prefs->setInt("toplamPuan", 2);
    prefs->deleteKey("gone");
    prefs->setInt("toplamPuan", 3);
    prefs->setString("lockedButtonArr", "11");
    EXPECT_EQ(prefs->waitingWrites(), 4u);
    EXPECT_EQ(prefs->getInt("toplamPuan"), 3);
    EXPECT_FALSE(prefs->hasKey("gone"));
    EXPECT_EQ(prefs->getString("lockedButtonArr"), "11");
    EXPECT_EQ(other.value("toplamPuan"), "1");  // nothing reached the file yet
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("prefs: cannot save \"toplamPuan\" now (database is locked"));
    EXPECT_TRUE(capture.contains("); it waits in memory with later changes and is retried"));

    other.release();
    prefs->flush();
    EXPECT_EQ(prefs->waitingWrites(), 0u);
    EXPECT_EQ(test::peek(path, "SELECT key || '=' || value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"lockedButtonArr=11", "theirs=5", "toplamPuan=3"}));
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[1].rfind("prefs: saved 4 waiting changes after ", 0), 0u)
        << capture.lines()[1];
}

TEST_F(SqlitePrefsTest, TheStoresThreadSavesWaitingWritesByItself) {
    // Wakes the test when the store says the waiting writes are saved: no fixed wait.
    std::mutex m;
    std::condition_variable cv;
    std::string saved;
    const int sink = log.addSink([&](std::string_view line) {
        if (line.rfind("prefs: saved ", 0) != 0) return;
        std::lock_guard lock(m);
        saved = std::string(line);
        cv.notify_all();
    });
    auto prefs = SqlitePrefs::open(path, log);
    {
        LockHolder other(path);
        prefs->setInt("toplamPuan", 70);
        EXPECT_EQ(prefs->waitingWrites(), 1u);
        other.release();
    }
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return !saved.empty(); });
    }
    log.removeSink(sink);
    EXPECT_EQ(prefs->waitingWrites(), 0u);
    EXPECT_EQ(test::peek(path, "SELECT value FROM prefs WHERE key = 'toplamPuan'"),
              std::vector<std::string>{"70"});
    // The thread tried at least once: its own attempt after the lock was freed.
    int retries = 0;
    ASSERT_EQ(
        std::sscanf(saved.c_str(), "prefs: saved 1 waiting changes after %d retries", &retries), 1)
        << saved;
    EXPECT_GE(retries, 1);
}

TEST_F(SqlitePrefsTest, WritesStillWaitingAreSavedWhenTheStoreCloses) {
    {
        auto prefs = SqlitePrefs::open(path, log);
        LockHolder other(path);
        prefs->setInt("toplamPuan", 40);
        prefs->deleteAll();
        prefs->setInt("CarRenk", 4);
        EXPECT_EQ(prefs->waitingWrites(), 3u);
        other.release();
    }
    EXPECT_EQ(test::peek(path, "SELECT key || '=' || value FROM prefs ORDER BY key"),
              std::vector<std::string>{"CarRenk=4"});
    EXPECT_TRUE(capture.contains("prefs: saved 3 waiting changes after "));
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
    // A setter's value holds for this run; the row, perhaps another version's, stays.
    prefs->setInt("big", 8);
    EXPECT_EQ(prefs->getInt("big", 4), 8);
    EXPECT_EQ(test::peek(path, "SELECT kind || ' ' || value FROM prefs WHERE key = 'big'"),
              std::vector<std::string>{"int 1099511627776"});
}

TEST_F(SqlitePrefsTest, RowsOfAnotherVersionAreNeverReplacedOrRemoved) {
    {
        auto prefs = SqlitePrefs::open(path, log);
        prefs->setInt("CarRenk", 2);
        test::peek(path,
                   "INSERT INTO prefs VALUES ('toplamPuan', 'int64', 5000000000),"
                   " ('colour', 'rgb', x'ff8000'), ('big', 'int', 1099511627776)");
        // This run writes over them, deletes them, deletes everything: the rows stay.
        prefs->setInt("toplamPuan", 30);
        prefs->setString("colour", "orange");
        EXPECT_EQ(prefs->getInt("toplamPuan"), 30);
        EXPECT_EQ(prefs->getString("colour"), "orange");
        prefs->deleteKey("big");
        EXPECT_FALSE(prefs->hasKey("big"));
        prefs->deleteAll();
        EXPECT_FALSE(prefs->hasKey("toplamPuan"));
        EXPECT_FALSE(prefs->hasKey("CarRenk"));
        prefs->setInt("toplamPuan", 60);
        EXPECT_EQ(prefs->getInt("toplamPuan"), 60);
    }
    EXPECT_TRUE(
        capture.contains("prefs: \"toplamPuan\" holds a value this version cannot "
                         "read; it is kept as it is and the new value lives in memory "
                         "for this run"));
    EXPECT_EQ(test::peek(path,
                         "SELECT key || ' ' || kind || ' ' || quote(value) FROM prefs "
                         "ORDER BY key"),
              (std::vector<std::string>{"big int 1099511627776", "colour rgb X'FF8000'",
                                        "toplamPuan int64 5000000000"}));
    // The next start reads them as absent again, as a version that does not know them should.
    auto again = SqlitePrefs::open(path, log);
    EXPECT_EQ(again->getInt("toplamPuan", 7), 7);
    EXPECT_EQ(again->getString("colour", "d"), "d");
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
