#pragma once
// The key-value preference store: a few persistent integer, float and string values.
//
// A value keeps the type it was written with: a key set with setInt reads back through getFloat
// or getString as the default, exactly as an absent key does. Writing a key with another setter
// replaces both its value and its type.
//
// SqlitePrefs is the store the app uses: one SQLite file, every write one committed transaction
// that is on disk when the setter returns. MemoryPrefs is the stand-in for unit tests.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace pl {

class Log;
class SqliteStore;

// One stored value with its type.
using PrefValue = std::variant<int, float, std::string>;

class Prefs {
  public:
    virtual ~Prefs();

    // The integer under `key`; `def` when the key is absent or holds another type.
    virtual int getInt(std::string_view key, int def = 0) const = 0;
    // The float under `key`; `def` when the key is absent or holds another type.
    virtual float getFloat(std::string_view key, float def = 0) const = 0;
    // The string under `key`; `def` when the key is absent or holds another type.
    virtual std::string getString(std::string_view key, std::string_view def = "") const = 0;

    // Stores an integer under `key`; durable when it returns.
    virtual void setInt(std::string_view key, int v) = 0;
    // Stores a float under `key`; durable when it returns.
    virtual void setFloat(std::string_view key, float v) = 0;
    // Stores a string under `key`; durable when it returns.
    virtual void setString(std::string_view key, std::string_view v) = 0;

    // True when `key` holds a value of any type.
    virtual bool hasKey(std::string_view key) const = 0;
    // Removes `key`; nothing happens when it is absent.
    virtual void deleteKey(std::string_view key) = 0;
    // Removes every key.
    virtual void deleteAll() = 0;
};

// Values in a map, gone with the object. For unit tests, and the store of last resort when no
// file can be used.
class MemoryPrefs final : public Prefs {
  public:
    int getInt(std::string_view key, int def = 0) const override;
    float getFloat(std::string_view key, float def = 0) const override;
    std::string getString(std::string_view key, std::string_view def = "") const override;
    void setInt(std::string_view key, int v) override;
    void setFloat(std::string_view key, float v) override;
    void setString(std::string_view key, std::string_view v) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;

  private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

// The store on one SQLite file (write-ahead log, full sync). A process killed at any moment
// loses no write whose setter returned and leaves a file that opens. Thread-safe.
class SqlitePrefs final : public Prefs {
  public:
    // Opens or creates the store at `path`, creating missing parent folders. A file that is not a
    // usable store (garbage, truncated, damaged, a folder in the way) is renamed to
    // "<path>.corrupt-<UTC time>" with a log line naming it, and a fresh store starts there.
    // When no file can be used at all, the values live in memory for this run (see persistent()).
    // Never returns null.
    static std::unique_ptr<SqlitePrefs> open(const std::string& path, Log& log);
    ~SqlitePrefs() override;
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    int getInt(std::string_view key, int def = 0) const override;
    float getFloat(std::string_view key, float def = 0) const override;
    std::string getString(std::string_view key, std::string_view def = "") const override;
    void setInt(std::string_view key, int v) override;
    void setFloat(std::string_view key, float v) override;
    void setString(std::string_view key, std::string_view v) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;

    // False when the store fell back to memory because no file could be used.
    bool persistent() const { return store_ != nullptr; }
    // The file the store lives in (also when it fell back to memory).
    const std::string& path() const { return path_; }

  private:
    SqlitePrefs(std::string path, Log& log, std::unique_ptr<SqliteStore> store);

    std::string path_;
    Log& log_;
    mutable std::mutex mutex_;            // guards the store's statements and the fallback
    std::unique_ptr<SqliteStore> store_;  // null when the values live in memory
    MemoryPrefs memory_;                  // the values when store_ is null
};

}  // namespace pl
