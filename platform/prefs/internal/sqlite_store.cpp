#include "platform/prefs/internal/sqlite_store.h"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pl {
namespace {

// How long a statement waits for another connection's lock before it gives up with SQLITE_BUSY.
// Writes are tiny, so a holder that keeps the lock this long is stuck, not busy.
constexpr int kBusyTimeoutMs = 5000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";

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

// Busy, locked, out of memory or a full disk say nothing about the file's health: such a store
// is left where it is. Everything else means the file cannot serve as a store.
bool isDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_FULL:
            return false;
        default:
            return true;
    }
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

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path, StoreFailure& failure,
                                               std::string& note) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The store owns the handle from here on, also when opening failed (db may be non-null).
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    auto fail = [&](int code, std::string what) {
        failure.code = code;
        failure.message = std::move(what);
        failure.damaged = isDamage(code);
        return nullptr;
    };
    if (rc != SQLITE_OK) {
        return fail(rc, std::string("open: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Check before writing anything. Reading also replays a write-ahead log or rolls back a
    // journal that a killed process left behind.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "integrity check: " + store->lastError());
    std::string verdict;  // the first line: "ok", or the first problem found
    int lines = 0;
    while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
        const unsigned char* line = sqlite3_column_text(check, 0);
        if (lines++ == 0 && line) verdict = reinterpret_cast<const char*>(line);
    }
    if (rc != SQLITE_DONE) {
        std::string error = store->lastError();
        sqlite3_finalize(check);
        return fail(rc, "integrity check: " + error);
    }
    sqlite3_finalize(check);
    if (lines == 0)
        verdict = "no answer";
    else if (lines > 1)
        verdict += " (and " + std::to_string(lines - 1) + " more)";
    if (verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + verdict);

    // A "prefs" table that is not ours makes the file unusable: find out before changing it.
    sqlite3_stmt* table = nullptr;
    rc = sqlite3_prepare_v2(db,
                            "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
                            -1, &table, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(table);
    const bool hasTable = rc == SQLITE_ROW;
    sqlite3_finalize(table);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, "schema: " + store->lastError());
    std::string error;
    if (hasTable && !store->prepare(error)) return fail(sqlite3_extended_errcode(db), error);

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
    if (rc != SQLITE_OK) return fail(rc, "journal mode: " + store->lastError());

    // FULL: a commit is synced to disk before it returns, so it survives power loss too.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "synchronous: " + store->lastError());
    if (!hasTable) {
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "create table: " + store->lastError());
        if (!store->prepare(error)) return fail(sqlite3_extended_errcode(db), error);
    }
    return store;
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
    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } statements[] = {
        {&get_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&put_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM prefs"},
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

SqliteStore::Lookup SqliteStore::get(std::string_view key, PrefValue& out, std::string& error) {
    StatementUse use(get_);
    bindText(get_, 1, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return Lookup::Absent;
    if (rc != SQLITE_ROW) {
        error = lastError();
        return Lookup::Failed;
    }
    // Ask for the value's type before reading it: reading converts.
    const int type = sqlite3_column_type(get_, 1);
    const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
    const std::string_view kind =
        kindText ? std::string_view(kindText, sqlite3_column_bytes(get_, 0)) : "";
    if (kind == "int" && type == SQLITE_INTEGER) {
        const std::int64_t v = sqlite3_column_int64(get_, 1);
        if (v >= INT_MIN && v <= INT_MAX) {
            out = static_cast<int>(v);
            return Lookup::Found;
        }
    } else if (kind == "float" && type == SQLITE_NULL) {
        out = std::numeric_limits<float>::quiet_NaN();
        return Lookup::Found;
    } else if (kind == "float" && type == SQLITE_FLOAT) {
        const double v = sqlite3_column_double(get_, 1);
        if (!std::isfinite(v) || std::fabs(v) <= FLT_MAX) {
            out = static_cast<float>(v);
            return Lookup::Found;
        }
    } else if (kind == "string" && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 1));
        out = std::string(text ? text : "", sqlite3_column_bytes(get_, 1));
        return Lookup::Found;
    }
    error = "malformed row (kind \"" + std::string(kind) + "\", value type " +
            std::to_string(type) + ")";
    return Lookup::Failed;
}

bool SqliteStore::put(std::string_view key, const PrefValue& value, std::string& error) {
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
    // One statement outside an explicit transaction: SQLite commits (and syncs) it before
    // sqlite3_step returns.
    if (sqlite3_step(put_) != SQLITE_DONE) {
        error = lastError();
        return false;
    }
    return true;
}

bool SqliteStore::erase(std::string_view key, std::string& error) {
    StatementUse use(erase_);
    bindText(erase_, 1, key);
    if (sqlite3_step(erase_) != SQLITE_DONE) {
        error = lastError();
        return false;
    }
    return true;
}

bool SqliteStore::eraseAll(std::string& error) {
    StatementUse use(eraseAll_);
    if (sqlite3_step(eraseAll_) != SQLITE_DONE) {
        error = lastError();
        return false;
    }
    return true;
}

}  // namespace pl
