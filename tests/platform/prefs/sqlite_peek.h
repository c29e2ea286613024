#pragma once
// Looks at a preference file through a connection of its own, the way another process would.

#include <sqlite3.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pl::test {

// Runs `sql` on its own connection to `path` and returns the first column of every row as text
// ("NULL" for SQL NULL). The connection closes without a checkpoint, so the file's write-ahead log
// stays as the writer left it. A failure is a test failure and returns {"error: ..."}.
inline std::vector<std::string> peek(const std::string& path, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, 5000);
        rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    }
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) break;
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    if (rc != SQLITE_DONE) {
        rows = {std::string("error: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
        ADD_FAILURE() << "query \"" << sql << "\" on " << path << ": " << rows[0];
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// What `PRAGMA integrity_check` says about the file: "ok" when it is sound.
inline std::string integrity(const std::string& path) {
    std::string all;
    for (const std::string& line : peek(path, "PRAGMA integrity_check"))
        all += (all.empty() ? "" : "; ") + line;
    return all;
}

}  // namespace pl::test
