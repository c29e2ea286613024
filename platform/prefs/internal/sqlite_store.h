#pragma once
// One checked SQLite connection to a preference file and its prepared statements. Internal to
// SqlitePrefs, which adds the locking, the log lines, the queue of waiting writes and the
// recovery from unusable files.
//
// Table: prefs(key TEXT PRIMARY KEY, kind TEXT 'int'|'float'|'string', value). The value column
// has no declared type, so SQLite never converts it ("123" stays text). A NaN float is stored as
// NULL, which is what SQLite makes of it anyway. A row this version cannot read (another kind, a
// value out of range) belongs to someone else: no write of this version replaces or removes it.

#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace pl {

// How long a statement waits for another connection's lock before it fails as busy. Short, so
// a store held by another process costs a frame little: the write waits in a queue instead.
inline constexpr int kStoreBusyTimeoutMs = 8;

// Why a store could not be opened.
struct StoreFailure {
    int code = 0;          // SQLite's extended result code
    std::string message;   // one line for the log
    bool damaged = false;  // the file itself is unusable (not a database, corrupt, a schema we
                           // cannot read); false for I/O, permission, read-only, busy, full
};

// The value of a row of kind `kind`; false when this version cannot read such a row.
bool decodeRow(std::string_view kind, sqlite3_value* value, PrefValue& out);

// What became of a write.
enum class StoreWrite {
    Done,    // committed
    Kept,    // the row holds a value this version cannot read and was left as it is
    Failed,  // nothing changed; see the error (busy, locked, full, I/O)
};

class SqliteStore {
  public:
    // Opens `path` in write-ahead-log mode with full sync, checks its integrity and its table.
    // Null with `failure` filled when the file cannot serve as a store; a file that opens only
    // for reading is such a failure too (not damaged). `note` gets a line worth logging even on
    // success (e.g. no write-ahead log on this file system), else stays empty.
    static std::unique_ptr<SqliteStore> open(const std::string& path, StoreFailure& failure,
                                             std::string& note);

    // Copies every readable row of the store at `path` into `out` without writing the file or
    // its journal: for a store that can be read but not written (read-only folder, full disk).
    // `skipped` counts the rows it could not read. False with `error` set when nothing could be
    // read; `note` says when the read may miss the newest writes.
    static bool readAll(const std::string& path, MemoryPrefs& out, int& skipped, std::string& error,
                        std::string& note);

    ~SqliteStore();
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    enum class Lookup { Found, Absent, Failed };
    // Reads the value under `key` into `out`; Failed with `error` set on an SQLite error or a
    // row this version cannot read.
    Lookup get(std::string_view key, PrefValue& out, std::string& error);
    // Inserts or replaces the value under `key` in one committed transaction.
    StoreWrite put(std::string_view key, const PrefValue& value, std::string& error);
    // Removes `key` in one committed transaction.
    StoreWrite erase(std::string_view key, std::string& error);
    // Removes every key this version can read in one committed transaction.
    StoreWrite eraseAll(std::string& error);

    // How long a statement waits for another connection's lock before it fails as busy.
    void setBusyTimeout(int ms);

  private:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    bool prepare(std::string& error);
    std::string lastError() const;
    StoreWrite run(sqlite3_stmt* statement, std::string& error);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
};

}  // namespace pl
