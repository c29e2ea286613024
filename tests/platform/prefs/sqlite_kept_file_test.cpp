// Files that are sound but cannot be written now (a full disk, no permission, a read-only folder
// or file) stay where they are: this run shows what they hold and keeps changes in memory with a
// log line, and the next start on a healthy disk reads the old values.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "temp_folder.h"

namespace pl {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Root reads and writes whatever the permissions say; while this lives, a test run as root acts
// as the user "nobody", whom they do stop. Nothing changes for anyone else.
class AsNobodyWhenRoot {
  public:
    AsNobodyWhenRoot() {
        if (geteuid() == 0) active_ = setresuid(static_cast<uid_t>(-1), kNobody, 0) == 0;
    }
    ~AsNobodyWhenRoot() {
        if (active_ && seteuid(0) != 0) ADD_FAILURE() << "cannot become root again";
    }
    AsNobodyWhenRoot(const AsNobodyWhenRoot&) = delete;
    AsNobodyWhenRoot& operator=(const AsNobodyWhenRoot&) = delete;

  private:
    bool active_ = false;
};

// No file may grow past a few kilobytes while this lives: the store's -shm index (32 KiB) cannot
// be made, as on a full disk. Writes past the limit fail with EFBIG instead of a signal.
class DiskAlmostFull {
  public:
    DiskAlmostFull() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit tight = old_;
        tight.rlim_cur = 4096;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    }
    ~DiskAlmostFull() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldSignal_);
    }
    DiskAlmostFull(const DiskAlmostFull&) = delete;
    DiskAlmostFull& operator=(const DiskAlmostFull&) = delete;

  private:
    rlimit old_{};
    void (*oldSignal_)(int) = SIG_DFL;
};

struct Condition {
    const char* name;
    // Before the store opens: the file's and its folder's modes for the run.
    std::function<void(const std::string& folder, const std::string& file)> make;
    // Whether the run can read the stored values.
    bool readable;
    // The run hits a full disk; otherwise it runs as a user whom permissions stop.
    bool diskFull = false;
};

void PrintTo(const Condition& c, std::ostream* os) {
    *os << c.name;
}

const bool kRoot = geteuid() == 0;

const Condition kConditions[] = {
    {"full disk", [](const std::string&, const std::string&) {}, true, true},
    {"no permission",
     [](const std::string& folder, const std::string& file) {
         // The folder stays writable, so nothing stops the file from being moved away.
         chmod(folder.c_str(), 0777);
         chmod(file.c_str(), 0000);
     },
     false},
    {"read-only folder",
     [](const std::string& folder, const std::string& file) {
         chmod(folder.c_str(), kRoot ? 0755 : 0555);  // root's folder: nobody cannot write it
         chmod(file.c_str(), 0666);                   // the file itself may be written
     },
     true},
    {"read-only file",
     [](const std::string& folder, const std::string& file) {
         chmod(folder.c_str(), 0777);
         chmod(file.c_str(), 0444);
     },
     true},
};

class SqliteKeptFileTest : public ::testing::TestWithParam<Condition> {
  protected:
    SqliteKeptFileTest() { log.setStderr(false); }
    ~SqliteKeptFileTest() override {
        chmod(folder.path().c_str(), 0700);
        chmod(path.c_str(), 0600);
    }
    // Names in the folder other than the store and its journal files.
    std::vector<std::string> strangers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name != "prefs.db" && name != "prefs.db-wal" && name != "prefs.db-shm")
                names.push_back(name);
        }
        return names;
    }
    test::TempFolder folder;
    Log log;
    LogCapture capture{log};
    const std::string path = folder / "prefs.db";
};

TEST_P(SqliteKeptFileTest, StaysInPlaceAndTheNextHealthyStartReadsIt) {
    const Condition& c = GetParam();
    {
        auto prefs = SqlitePrefs::open(path, log);
        prefs->setInt("toplamPuan", 999);
        prefs->setString("lockedButtonArr", "1101");
    }
    const std::string before = readAll(path);
    ASSERT_FALSE(before.empty());
    capture.clear();
    c.make(folder.path().string(), path);

    {
        // The limit or the user lasts only while the store is open.
        std::optional<DiskAlmostFull> full;
        std::optional<AsNobodyWhenRoot> nobody;
        if (c.diskFull)
            full.emplace();
        else
            nobody.emplace();
        if (!c.diskFull && geteuid() == 0)
            GTEST_SKIP() << "cannot act as the user nobody, and permissions do not stop root";
        if (kRoot && !c.diskFull && access(folder.path().parent_path().c_str(), X_OK) != 0)
            GTEST_SKIP() << "the user nobody cannot reach " << folder.path().parent_path();
        auto prefs = SqlitePrefs::open(path, log);
        EXPECT_FALSE(prefs->persistent());
        EXPECT_EQ(prefs->getInt("toplamPuan"), c.readable ? 999 : 0);
        EXPECT_EQ(prefs->getString("lockedButtonArr"), c.readable ? "1101" : "");
        // The run goes on with its changes in memory, each refused by the file with a line.
        prefs->setInt("toplamPuan", 1029);
        EXPECT_EQ(prefs->getInt("toplamPuan"), 1029);
    }

    ASSERT_FALSE(capture.lines().empty());
    const std::string first = capture.lines()[0];
    EXPECT_EQ(first.rfind("prefs: cannot use a store at " + path + " (", 0), 0u) << first;
    EXPECT_NE(first.find("; keeping preferences in memory for this run; nothing will be saved"),
              std::string::npos)
        << first;
    EXPECT_EQ(capture.contains("prefs: read the values of " + path + " for this run"), c.readable);
    EXPECT_TRUE(capture.contains("prefs: not saved \"toplamPuan\": the store at " + path +
                                 " is in memory for this run"));
    EXPECT_FALSE(capture.contains("moved it to"));
    EXPECT_EQ(strangers(), std::vector<std::string>{});
    chmod(folder.path().c_str(), 0700);
    chmod(path.c_str(), 0600);
    EXPECT_TRUE(readAll(path) == before) << "the kept file changed";

    // Space, permissions or a writable folder back: the old values are there.
    capture.clear();
    auto healthy = SqlitePrefs::open(path, log);
    EXPECT_TRUE(healthy->persistent());
    EXPECT_EQ(healthy->getInt("toplamPuan"), 999);
    EXPECT_EQ(healthy->getString("lockedButtonArr"), "1101");
    EXPECT_EQ(capture.lines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Conditions, SqliteKeptFileTest, ::testing::ValuesIn(kConditions),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ' || ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace pl
