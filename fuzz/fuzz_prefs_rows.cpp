// The preference store's rows as another version or a damaged write may leave them: the file
// still opens as a store, a row reads as one value or as absent, this version's writes read
// back, and rows it cannot read come out of every write unchanged.
#include <fuzzer/FuzzedDataProvider.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {

// A private folder for one input, in memory where there is one (a synced write per input would
// be most of the time on a disk), removed with its files when the input is done. Its name holds
// the process id, so that what a crashed run left behind is swept by the next.
class Folder {
  public:
    Folder() {
        const std::filesystem::path base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        sweep(base);
        std::string pattern = (base / (kPrefix + std::to_string(getpid()) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::string& path() const { return path_; }

  private:
    static constexpr const char* kPrefix = "pellora-fuzz-prefs-";
    // Removes the folders of processes that are gone.
    static void sweep(const std::filesystem::path& base) {
        static bool swept = false;
        if (swept) return;
        swept = true;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(base, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(kPrefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + std::strlen(kPrefix), nullptr, 10);
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                std::filesystem::remove_all(entry.path(), ec);
        }
    }
    std::string path_;
};

// Every row as "kind|quote(value)", read on a connection of its own.
std::map<std::string, std::string> rows(const std::string& path) {
    std::map<std::string, std::string> out;
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT key, kind || '|' || quote(value) FROM prefs", -1, &s,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            out[std::string(key ? key : "", sqlite3_column_bytes(s, 0))] = row ? row : "";
        }
    } else {
        __builtin_trap();  // the store's own file must always open
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// Writes up to eight rows of any kind and value type straight into the table.
void plantRows(const std::string& path, FuzzedDataProvider& in) {
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1,
                       &s, nullptr);
    static const char* const kKinds[] = {"int", "float", "string"};
    for (int n = in.ConsumeIntegralInRange(0, 8); n > 0 && in.remaining_bytes() > 0; --n) {
        const std::string key = in.ConsumeRandomLengthString(12);
        const std::string kind = in.ConsumeBool() ? kKinds[in.ConsumeIntegralInRange(0, 2)]
                                                  : in.ConsumeRandomLengthString(8);
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);
        switch (in.ConsumeIntegralInRange(0, 4)) {
            case 0:
                sqlite3_bind_int64(s, 3, in.ConsumeIntegral<std::int64_t>());
                break;
            case 1:
                sqlite3_bind_double(s, 3, in.ConsumeFloatingPoint<double>());
                break;
            case 2: {
                const std::string text = in.ConsumeRandomLengthString(16);
                sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                const std::string blob = in.ConsumeRandomLengthString(16);
                sqlite3_bind_blob(s, 3, blob.data(), static_cast<int>(blob.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            default:
                sqlite3_bind_null(s, 3);
        }
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Folder folder;
    if (folder.path().empty()) __builtin_trap();
    const std::string path = folder.path() + "/prefs.db";
    pl::Log log;
    log.setStderr(false);
    pl::LogCapture lines(log);
    if (!pl::SqlitePrefs::open(path, log)->persistent()) __builtin_trap();  // makes the table

    FuzzedDataProvider in(data, size);
    plantRows(path, in);
    const std::map<std::string, std::string> before = rows(path);

    std::map<std::string, int> written;  // keys this run set, with the value
    {
        auto prefs = pl::SqlitePrefs::open(path, log);
        if (!prefs->persistent() || lines.contains("moved it to")) __builtin_trap();
        for (const auto& [key, row] : before) {
            // A row reads as one value, or as absent by every getter.
            const bool present = prefs->hasKey(key);
            const bool isInt = prefs->getInt(key, 1) == prefs->getInt(key, 2);
            const float f1 = prefs->getFloat(key, 1), f2 = prefs->getFloat(key, 2);
            const bool isFloat = f1 == f2 || (std::isnan(f1) && std::isnan(f2));
            const bool isString = prefs->getString(key, "a") == prefs->getString(key, "b");
            if (present != (isInt || isFloat || isString) || isInt + isFloat + isString > 1)
                __builtin_trap();
            if (in.ConsumeBool()) {
                const int v = in.ConsumeIntegral<int>();
                prefs->setInt(key, v);
                written[key] = v;
                if (prefs->getInt(key, v ^ 1) != v) __builtin_trap();
            } else if (in.ConsumeBool()) {
                prefs->deleteKey(key);
                if (prefs->hasKey(key)) __builtin_trap();
            }
        }
    }
    const std::map<std::string, std::string> after = rows(path);
    auto reopened = pl::SqlitePrefs::open(path, log);
    for (const auto& [key, row] : before) {
        auto now = after.find(key);
        if (lines.contains("prefs: cannot read \"" + key + "\"")) {
            // Not readable by this version: whatever this run did, the row is as it was.
            if (now == after.end() || now->second != row) __builtin_trap();
        } else if (auto w = written.find(key); w != written.end()) {
            if (reopened->getInt(key, w->second ^ 1) != w->second) __builtin_trap();
        }
    }
    return 0;
}
