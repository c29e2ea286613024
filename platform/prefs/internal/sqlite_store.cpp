#include "platform/prefs/internal/sqlite_store.h"

#include <sqlite3.h>

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>

namespace pl {
namespace {

// Opening waits longer: it runs once, before the first frame, and a store that cannot be opened
// keeps nothing for the whole run.
constexpr int kOpeningBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";

// The SQL function that tells a row this version can read (and so may replace or remove).
constexpr const char* kReadable = "pellora_readable";

// Resets a statement and drops its bindings when the call that used it returns, so every
// statement is idle (and holds no read transaction) between calls.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* s_;
};

// Binds text without copying; the statement is reset before the text goes away.
int bindText(sqlite3_stmt* s, int index, std::string_view text) {
    // A null pointer would bind SQL NULL, so an empty view gets a real (empty) string.
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(s, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Only a file that is not a database, or is corrupt, is unusable. Busy, locked, out of memory,
// a full disk, I/O errors, no permission or a read-only file say nothing about the file's
// health: such a store is left where it is.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string_view textOf(const unsigned char* text, int bytes) {
    return text ? std::string_view(reinterpret_cast<const char*>(text),
                                   static_cast<std::size_t>(bytes))
                : std::string_view();
}

// pellora_readable(kind, value): 1 when decodeRow can read the row.
void readableFunction(sqlite3_context* context, int, sqlite3_value** args) {
    PrefValue ignored;
    const std::string_view kind = textOf(sqlite3_value_text(args[0]), sqlite3_value_bytes(args[0]));
    sqlite3_result_int(context, decodeRow(kind, args[1], ignored) ? 1 : 0);
}

// Extended result codes, the busy timeout and the readable-row function on a new connection.
int configure(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kStoreBusyTimeoutMs);
    return sqlite3_create_function_v2(db, kReadable, 2,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                                      nullptr, readableFunction, nullptr, nullptr, nullptr);
}

// `path` as an SQLite URI that opens the file as unchanging: no lock, no journal, no -shm.
std::string immutableUri(const std::string& path) {
    static const char* hex = "0123456789abcdef";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

const char* kindName(const PrefValue& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

}  // namespace

bool decodeRow(std::string_view kind, sqlite3_value* value, PrefValue& out) {
    // Ask for the value's type before reading it: reading converts.
    const int type = sqlite3_value_type(value);
    if (kind == "int" && type == SQLITE_INTEGER) {
        const std::int64_t v = sqlite3_value_int64(value);
        if (v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (kind == "float" && type == SQLITE_NULL) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (kind == "float" && type == SQLITE_FLOAT) {
        const double v = sqlite3_value_double(value);
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return false;
        out = static_cast<float>(v);
        return true;
    }
    if (kind == "string" && type == SQLITE_TEXT) {
        out = std::string(textOf(sqlite3_value_text(value), sqlite3_value_bytes(value)));
        return true;
    }
    return false;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, StoreFailure& failure,
                                               std::string& note) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The store owns the handle from here on, also when opening failed (db may be non-null).
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    auto fail = [&](int code, std::string what, bool damaged) {
        failure.code = code;
        failure.message = std::move(what);
        failure.damaged = damaged;
        return nullptr;
    };
    if (rc != SQLITE_OK) {
        return fail(rc, std::string("open: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)),
                    false);
    }
    if ((rc = configure(db)) != SQLITE_OK) return fail(rc, "setup: " + store->lastError(), false);
    sqlite3_busy_timeout(db, kOpeningBusyTimeoutMs);
    // SQLite falls back to reading a file it may not write; such a store cannot keep anything.
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail(SQLITE_READONLY, "the file can be read but not written", false);

    // Check before writing anything. Reading also replays a write-ahead log or rolls back a
    // journal that a killed process left behind.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "integrity check: " + store->lastError(), isDamage(rc));
    std::string verdict;  // the first line: "ok", or the first problem found
    int lines = 0;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* line = sqlite3_column_text(check, 0);
        if (lines++ == 0 && line) verdict = reinterpret_cast<const char*>(line);
    }
    if (rc != SQLITE_DONE) {
        rc = sqlite3_extended_errcode(db);
        std::string error = store->lastError();
        sqlite3_finalize(check);
        return fail(rc, "integrity check: " + error, isDamage(rc));
    }
    sqlite3_finalize(check);
    if (lines == 0)
        verdict = "no answer";
    else if (lines > 1)
        verdict += " (and " + std::to_string(lines - 1) + " more)";
    if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + verdict, true);

    // A "prefs" table that is not ours makes the file unusable: find out before changing it.
    sqlite3_stmt* table = nullptr;
    rc = sqlite3_prepare_v2(db,
                            "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                            -1, &table, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(table);
    const bool hasTable = rc == SQLITE_ROW;
    sqlite3_finalize(table);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return fail(rc, "schema: " + store->lastError(), isDamage(rc));
    std::string error;
    if (hasTable && !store->prepare(error)) {
        // A plain SQL error here is a table of the same name with other columns.
        const int code = sqlite3_extended_errcode(db);
        return fail(code, error, code == SQLITE_ERROR || isDamage(code));
    }

    sqlite3_stmt* mode = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode);
    if (rc == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(mode, 0);
        std::string_view got = name ? reinterpret_cast<const char*>(name) : "";
        // Without a write-ahead log the rollback journal with full sync is durable too.
        if (got != "wal")
            note = "no write-ahead log for " + path + "; using journal mode " + std::string(got);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(mode);
    if (rc != SQLITE_OK) return fail(rc, "journal mode: " + store->lastError(), isDamage(rc));

    // FULL: a commit is synced to disk before it returns, so it survives power loss too.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "synchronous: " + store->lastError(), isDamage(rc));
    if (!hasTable) {
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "create table: " + store->lastError(), isDamage(rc));
        if (!store->prepare(error)) {
            const int code = sqlite3_extended_errcode(db);
            return fail(code, error, isDamage(code));
        }
    }
    sqlite3_busy_timeout(db, kStoreBusyTimeoutMs);
    return store;
}

bool SqliteStore::readAll(const std::string& path, MemoryPrefs& out, int& skipped,
                          std::string& error, std::string& note) {
    // First as a reader among others; when even that needs a write next to the file (a -shm
    // on a full disk or in a read-only folder), as an unchanging file.
    for (const bool immutable : {false, true}) {
        sqlite3* db = nullptr;
        const std::string name = immutable ? immutableUri(path) : path;
        const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
        if (rc == SQLITE_OK) rc = configure(db);
        sqlite3_stmt* rows = nullptr;
        bool hasTable = false;
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'",
                                    -1, &rows, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
            hasTable = sqlite3_column_int(rows, 0) > 0;
            rc = SQLITE_OK;
        }
        sqlite3_finalize(rows);
        rows = nullptr;
        MemoryPrefs values;
        int unreadable = 0;
        if (rc == SQLITE_OK && hasTable)
            rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr);
        while (rc == SQLITE_OK && rows) {
            rc = sqlite3_step(rows);
            if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
                break;
            }
            if (rc != SQLITE_ROW) break;
            rc = SQLITE_OK;
            const std::string key(
                textOf(sqlite3_column_text(rows, 0), sqlite3_column_bytes(rows, 0)));
            PrefValue value;
            if (!decodeRow(textOf(sqlite3_column_text(rows, 1), sqlite3_column_bytes(rows, 1)),
                           sqlite3_column_value(rows, 2), value)) {
                ++unreadable;
                continue;
            }
            if (const int* i = std::get_if<int>(&value))
                values.setInt(key, *i);
            else if (const float* f = std::get_if<float>(&value))
                values.setFloat(key, *f);
            else
                values.setString(key, std::get<std::string>(value));
        }
        if (rc != SQLITE_OK) {
            error = std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + " (code " +
                    std::to_string(db ? sqlite3_extended_errcode(db) : rc) + ")";
        }
        sqlite3_finalize(rows);
        sqlite3_close(db);
        if (rc == SQLITE_OK) {
            out = std::move(values);
            skipped = unreadable;
            std::error_code ec;
            if (immutable && std::filesystem::file_size(path + "-wal", ec) > 0 && !ec)
                note = "its write-ahead log could not be read, so the newest values may be missing";
            return true;
        }
        if (isDamage(rc)) return false;
    }
    return false;
}

SqliteStore::~SqliteStore() {
    sqlite3_finalize(get_);
    sqlite3_finalize(put_);
    sqlite3_finalize(erase_);
    sqlite3_finalize(eraseAll_);
    sqlite3_close(db_);
}

bool SqliteStore::prepare(std::string& error) {
    // A table of the same name with other columns fails here, and the file is not ours.
    // Writes leave rows this version cannot read as they are (see the header).
    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } statements[] = {
        {&get_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&put_,
         "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) ON CONFLICT(key) DO UPDATE "
         "SET kind = excluded.kind, value = excluded.value "
         "WHERE pellora_readable(prefs.kind, prefs.value)"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1 AND pellora_readable(kind, value)"},
        {&eraseAll_, "DELETE FROM prefs WHERE pellora_readable(kind, value)"},
    };
    for (auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) !=
            SQLITE_OK) {
            error = "prepare: " + lastError();
            return false;
        }
    }
    return true;
}

std::string SqliteStore::lastError() const {
    return std::string(sqlite3_errmsg(db_)) + " (code " +
           std::to_string(sqlite3_extended_errcode(db_)) + ")";
}

void SqliteStore::setBusyTimeout(int ms) {
    sqlite3_busy_timeout(db_, ms);
}

SqliteStore::Lookup SqliteStore::get(std::string_view key, PrefValue& out, std::string& error) {
    StatementUse use(get_);
    bindText(get_, 1, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return Lookup::Absent;
    if (rc != SQLITE_ROW) {
        error = lastError();
        return Lookup::Failed;
    }
    const std::string_view kind =
        textOf(sqlite3_column_text(get_, 0), sqlite3_column_bytes(get_, 0));
    if (decodeRow(kind, sqlite3_column_value(get_, 1), out)) return Lookup::Found;
    error = "malformed row (kind \"" + std::string(kind) + "\", value type " +
            std::to_string(sqlite3_column_type(get_, 1)) + ")";
    return Lookup::Failed;
}

StoreWrite SqliteStore::run(sqlite3_stmt* statement, std::string& error) {
    // One statement outside an explicit transaction: SQLite commits (and syncs) it before
    // sqlite3_step returns.
    if (sqlite3_step(statement) != SQLITE_DONE) {
        error = lastError();
        return StoreWrite::Failed;
    }
    return StoreWrite::Done;
}

StoreWrite SqliteStore::put(std::string_view key, const PrefValue& value, std::string& error) {
    StatementUse use(put_);
    bindText(put_, 1, key);
    bindText(put_, 2, kindName(value));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int64(put_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f))
            sqlite3_bind_null(put_, 3);
        else
            sqlite3_bind_double(put_, 3, *f);
    } else {
        bindText(put_, 3, std::get<std::string>(value));
    }
    const StoreWrite done = run(put_, error);
    // No row changed: the key holds a row of someone else's, which the upsert left alone.
    if (done == StoreWrite::Done && sqlite3_changes(db_) == 0) return StoreWrite::Kept;
    return done;
}

StoreWrite SqliteStore::erase(std::string_view key, std::string& error) {
    StatementUse use(erase_);
    bindText(erase_, 1, key);
    return run(erase_, error);
}

StoreWrite SqliteStore::eraseAll(std::string& error) {
    StatementUse use(eraseAll_);
    return run(eraseAll_, error);
}

}  // namespace pl
