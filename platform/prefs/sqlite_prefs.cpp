#include <optional>

#include "platform/core/log.h"
#include "platform/prefs/internal/sqlite_store.h"
#include "platform/prefs/internal/store_file.h"
#include "platform/prefs/prefs.h"

namespace pl {
namespace {

constexpr const char* kInMemory = "; keeping preferences in memory for this run";

std::string quoted(std::string_view key) {
    std::string text;
    text.reserve(key.size() + 2);
    text += '"';
    text += key;
    text += '"';
    return text;
}

}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const std::string& path, Log& log) {
    auto inMemory = [&](const std::string& why) {
        log.write("prefs: cannot use a store at " + path + " (" + why + ")" + kInMemory);
        return std::unique_ptr<SqlitePrefs>(new SqlitePrefs(path, log, nullptr));
    };
    auto opened = [&](std::unique_ptr<SqliteStore> store, const std::string& note) {
        if (!note.empty()) log.write("prefs: " + note);
        return std::unique_ptr<SqlitePrefs>(new SqlitePrefs(path, log, std::move(store)));
    };

    std::string error;
    if (!makeParentFolder(path, error)) return inMemory(error);

    std::string unusable;  // why the file at `path` has to go
    if (!somethingElseAt(path, unusable)) {
        StoreFailure failure;
        std::string note;
        if (auto store = SqliteStore::open(path, failure, note))
            return opened(std::move(store), note);
        // Busy or out of resources: the file may be fine, so it stays untouched.
        if (!failure.damaged) return inMemory(failure.message);
        unusable = failure.message;
    }

    const std::string moved = moveAside(path, error);
    if (moved.empty()) return inMemory(unusable + "; " + error);
    log.write("prefs: the store at " + path + " was unusable (" + unusable + "); moved it to " +
              moved + " and started a fresh one");

    StoreFailure failure;
    std::string note;
    if (auto store = SqliteStore::open(path, failure, note)) return opened(std::move(store), note);
    return inMemory("fresh store: " + failure.message);
}

SqlitePrefs::SqlitePrefs(std::string path, Log& log, std::unique_ptr<SqliteStore> store)
    : path_(std::move(path)), log_(log), store_(std::move(store)) {}

SqlitePrefs::~SqlitePrefs() = default;

namespace {

// The value under `key` when it has type T. Read failures are logged and read as absent.
template <typename T>
std::optional<T> lookup(SqliteStore& store, Log& log, std::string_view key) {
    PrefValue value;
    std::string error;
    switch (store.get(key, value, error)) {
        case SqliteStore::Lookup::Found:
            if (T* v = std::get_if<T>(&value)) return std::move(*v);
            return std::nullopt;
        case SqliteStore::Lookup::Absent:
            return std::nullopt;
        case SqliteStore::Lookup::Failed:
            log.write("prefs: cannot read " + quoted(key) + ": " + error);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

int SqlitePrefs::getInt(std::string_view key, int def) const {
    std::lock_guard lock(mutex_);
    if (!store_) return memory_.getInt(key, def);
    return lookup<int>(*store_, log_, key).value_or(def);
}

float SqlitePrefs::getFloat(std::string_view key, float def) const {
    std::lock_guard lock(mutex_);
    if (!store_) return memory_.getFloat(key, def);
    return lookup<float>(*store_, log_, key).value_or(def);
}

std::string SqlitePrefs::getString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    if (!store_) return memory_.getString(key, def);
    if (auto v = lookup<std::string>(*store_, log_, key)) return std::move(*v);
    return std::string(def);
}

void SqlitePrefs::setInt(std::string_view key, int v) {
    std::lock_guard lock(mutex_);
    std::string error;
    if (!store_)
        memory_.setInt(key, v);
    else if (!store_->put(key, v, error))
        log_.write("prefs: cannot save " + quoted(key) + ": " + error);
}

void SqlitePrefs::setFloat(std::string_view key, float v) {
    std::lock_guard lock(mutex_);
    std::string error;
    if (!store_)
        memory_.setFloat(key, v);
    else if (!store_->put(key, v, error))
        log_.write("prefs: cannot save " + quoted(key) + ": " + error);
}

void SqlitePrefs::setString(std::string_view key, std::string_view v) {
    std::lock_guard lock(mutex_);
    std::string error;
    if (!store_)
        memory_.setString(key, v);
    else if (!store_->put(key, PrefValue(std::string(v)), error))
        log_.write("prefs: cannot save " + quoted(key) + ": " + error);
}

bool SqlitePrefs::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (!store_) return memory_.hasKey(key);
    PrefValue value;
    std::string error;
    switch (store_->get(key, value, error)) {
        case SqliteStore::Lookup::Found:
            return true;
        case SqliteStore::Lookup::Absent:
            return false;
        case SqliteStore::Lookup::Failed:
            // An unreadable row counts as absent, as it does for the getters.
            log_.write("prefs: cannot read " + quoted(key) + ": " + error);
            return false;
    }
    return false;
}

void SqlitePrefs::deleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    std::string error;
    if (!store_)
        memory_.deleteKey(key);
    else if (!store_->erase(key, error))
        log_.write("prefs: cannot delete " + quoted(key) + ": " + error);
}

void SqlitePrefs::deleteAll() {
    std::lock_guard lock(mutex_);
    std::string error;
    if (!store_)
        memory_.deleteAll();
    else if (!store_->eraseAll(error))
        log_.write("prefs: cannot delete all keys: " + error);
}

}  // namespace pl
