#pragma once
// One checked SQLite connection to a preference file and its prepared statements. Internal to
// SqlitePrefs, which adds the locking, the log lines and the recovery from unusable files.
//
// Table: prefs(key TEXT PRIMARY KEY, kind TEXT 'int'|'float'|'string', value). The value column
// has no declared type, so SQLite never converts it ("123" stays text). A NaN float is stored as
// NULL, which is what SQLite makes of it anyway.

#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pl {

// Why a store could not be opened.
struct StoreFailure {
    int code = 0;          // SQLite's extended result code
    std::string message;   // one line for the log
    bool damaged = false;  // the file itself is unusable; false when busy, out of memory or full
};

class SqliteStore {
  public:
    // Opens `path` in write-ahead-log mode with full sync, checks its integrity and its table.
    // Null with `failure` filled when the file cannot serve as a store. `note` gets a line worth
    // logging even on success (e.g. no write-ahead log on this file system), else stays empty.
    static std::unique_ptr<SqliteStore> open(const std::string& path, StoreFailure& failure,
                                             std::string& note);
    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    enum class Lookup { Found, Absent, Failed };
    // Reads the value under `key` into `out`; Failed with `error` set on an SQLite error or a
    // malformed row.
    Lookup get(std::string_view key, PrefValue& out, std::string& error);
    // Inserts or replaces the value under `key` in one committed transaction.
    bool put(std::string_view key, const PrefValue& value, std::string& error);
    // Removes `key` in one committed transaction.
    bool erase(std::string_view key, std::string& error);
    // Removes every key in one committed transaction.
    bool eraseAll(std::string& error);

  private:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    bool prepare(std::string& error);
    std::string lastError() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
};

}  // namespace pl
