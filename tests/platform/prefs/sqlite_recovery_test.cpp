// Files that cannot serve as a store: each is moved aside whole, with a log line naming where it
// went, and a fresh store starts in its place that keeps what is written to it.

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "sqlite_peek.h"
#include "temp_folder.h"

namespace pl {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    return bytes;
}

// A healthy store of several pages, closed (so all of it sits in the main file).
void makeHealthyStore(const std::string& path) {
    Log log;
    log.setStderr(false);
    auto prefs = SqlitePrefs::open(path, log);
    for (int n = 0; n < 60; ++n)
        prefs->setString("key" + std::to_string(n),
                         std::string(700, static_cast<char>('a' + n % 26)));
    prefs->setInt("toplamPuan", 999);
}

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> make;
};

// Test names and failure messages show the case by name.
void PrintTo(const Damage& damage, std::ostream* os) {
    *os << damage.name;
}

const Damage kDamages[] = {
    {"garbage", [](const std::string& p) { writeAll(p, randomBytes(8192, 7)); }},
    {"text file", [](const std::string& p) { writeAll(p, "toplamPuan=250\nnot a database\n"); }},
    {"truncated",
     [](const std::string& p) {
         makeHealthyStore(p);
         fs::resize_file(p, fs::file_size(p) / 2 + 100);
     }},
    {"header only",
     [](const std::string& p) {
         makeHealthyStore(p);
         fs::resize_file(p, 100);
     }},
    {"damaged page",
     [](const std::string& p) {
         makeHealthyStore(p);
         std::string bytes = readAll(p);
         ASSERT_GT(bytes.size(), 4u * 4096);
         for (size_t i = 2 * 4096 + 8; i < 3 * 4096; ++i)
             bytes[i] = static_cast<char>(0x5a ^ i);
         writeAll(p, bytes);
     }},
    {"foreign table",
     [](const std::string& p) {
         // A sound database, but its "prefs" table is not ours.
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(
             db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('a', x'01')",
             nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    {"folder in the way",
     [](const std::string& p) {
         fs::create_directories(p);
         writeAll(p + "/inside", "kept");
     }},
};

class SqliteRecoveryTest : public ::testing::TestWithParam<Damage> {
  protected:
    SqliteRecoveryTest() { log.setStderr(false); }
    // The names next to the store that start with "prefs.db.corrupt-".
    std::vector<std::string> movedNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("prefs.db.corrupt-", 0) == 0) names.push_back(entry.path().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    test::TempFolder folder;
    Log log;
    LogCapture capture{log};
    const std::string path = folder / "prefs.db";
};

TEST_P(SqliteRecoveryTest, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(path);
    const bool wasFolder = fs::is_directory(path);
    const std::string before = wasFolder ? "" : readAll(path);

    {
        auto prefs = SqlitePrefs::open(path, log);
        EXPECT_TRUE(prefs->persistent());
        EXPECT_FALSE(prefs->hasKey("toplamPuan"));  // fresh: nothing of the old file
        prefs->setInt("toplamPuan", 5);
    }

    const std::vector<std::string> moved = movedNames();
    ASSERT_EQ(moved.size(), 1u);
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string line = capture.lines()[0];
    EXPECT_EQ(line.rfind("prefs: the store at " + path + " was unusable (", 0), 0u) << line;
    EXPECT_NE(line.find("; moved it to " + moved[0] + " and started a fresh one"),
              std::string::npos)
        << line;
    // The old file is kept as it was, for whoever wants to look at it.
    if (wasFolder) {
        EXPECT_EQ(readAll(moved[0] + "/inside"), "kept");
    } else {
        const std::string after = readAll(moved[0]);
        EXPECT_TRUE(after == before) << "the moved file changed: " << before.size()
                                     << " bytes before, " << after.size() << " after";
    }

    // The fresh store is sound, keeps its values, and opens again without complaint.
    EXPECT_EQ(test::integrity(path), "ok");
    capture.clear();
    auto again = SqlitePrefs::open(path, log);
    EXPECT_EQ(again->getInt("toplamPuan"), 5);
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
    EXPECT_EQ(movedNames().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, SqliteRecoveryTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

class SqliteRecoveryFiles : public SqliteRecoveryTest {};

TEST_F(SqliteRecoveryFiles, JournalFilesMoveWithTheStore) {
    // The files SQLite keeps next to a store belong to it and go along, so the moved copy stays
    // whole. (A folder in the way: SQLite itself never touches these files here.)
    fs::create_directories(path);
    writeAll(path + "-wal", "old log");
    writeAll(path + "-shm", "old index");
    writeAll(path + "-journal", "old journal");
    auto prefs = SqlitePrefs::open(path, log);
    EXPECT_TRUE(prefs->persistent());
    const std::vector<std::string> moved = movedNames();
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_TRUE(fs::is_directory(moved[0]));
    EXPECT_EQ(readAll(moved[0] + "-journal"), "old journal");
    EXPECT_EQ(readAll(moved[0] + "-shm"), "old index");
    EXPECT_EQ(readAll(moved[0] + "-wal"), "old log");
    EXPECT_FALSE(fs::exists(path + "-journal"));
    prefs->setInt("x", 1);
    EXPECT_EQ(test::integrity(path), "ok");
    EXPECT_EQ(prefs->getInt("x"), 1);
}

TEST_F(SqliteRecoveryFiles, SecondDamageOnTheSameSecondGetsItsOwnName) {
    for (int round = 0; round < 3; ++round) {
        writeAll(path, "garbage " + std::to_string(round));
        for (const char* suffix : {"-wal", "-shm"})
            fs::remove(path + suffix);
        SqlitePrefs::open(path, log);
    }
    const std::vector<std::string> moved = movedNames();
    ASSERT_EQ(moved.size(), 3u);
    std::vector<std::string> contents;
    for (const std::string& m : moved)
        contents.push_back(readAll(m));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

}  // namespace
}  // namespace pl
