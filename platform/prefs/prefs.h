#pragma once
// The key-value preference store: a few persistent integer, float and string values.
//
// A value keeps the type it was written with: a key set with setInt reads back through getFloat
// or getString as the default, exactly as an absent key does. Writing a key with another setter
// replaces both its value and its type.
//
// SqlitePrefs is the store the app uses: one SQLite file, every write one committed transaction
// that is on disk when the setter returns (or, when the file is locked or full, waits in memory
// and is retried). MemoryPrefs is the stand-in for unit tests.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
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

    // The value under `key` with its type, or null when absent.
    const PrefValue* find(std::string_view key) const;
    // Stores `value` under `key` with the type it holds.
    void set(std::string_view key, PrefValue value);

  private:
    std::map<std::string, PrefValue, std::less<>> values_;
};

// The store on one SQLite file (write-ahead log, full sync). A process killed at any moment
// loses no write whose setter returned and leaves a file that opens. Thread-safe.
//
// A write that cannot be committed at once (another process holds the file's lock, the disk is
// full) does not hold up its caller: it waits in memory, in order with the writes after it, and
// a thread of the store retries it. Reads see the waiting values.
class SqlitePrefs final : public Prefs {
  public:
    // Opens or creates the store at `path`, creating missing parent folders. A file that is not a
    // usable store (not a database, damaged, a schema this version cannot read, a folder in the
    // way) is renamed to "<path>.corrupt-<UTC time>" with a log line naming it, and a fresh store
    // starts there. A file that cannot be written or opened now (no permission, read-only
    // folder, full disk, I/O error) stays where it is: its values, as far as they can be read,
    // are shown for this run and changes live in memory, with a log line saying that nothing
    // will be saved (see persistent()). Never returns null.
    static std::unique_ptr<SqlitePrefs> open(const std::string& path, Log& log);
    // Saves what still waits (for a while, if the file stays locked) and closes the file.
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

    // False when the values live in memory for this run because the file cannot be written.
    bool persistent() const { return store_ != nullptr; }
    // The file the store lives in (also when it fell back to memory).
    const std::string& path() const { return path_; }
    // How many writes wait for the file.
    std::size_t waitingWrites() const;
    // Blocks until every waiting write is saved, retrying at once instead of after a pause.
    // Returns at once when nothing waits. For shutdown paths and tests.
    void flush();

  private:
    // A write as it waits: what, under which key, with which value.
    struct Write {
        enum class Op { Put, Erase, EraseAll } op;
        std::string key;
        PrefValue value;
    };
    SqlitePrefs(std::string path, Log& log, std::unique_ptr<SqliteStore> store);
    void write(Write w);
    bool apply(const Write& w, std::string& error);
    bool drain(std::size_t& saved);
    void retryLoop();
    // The value `key` reads as now: waiting writes first, then kept rows, then the file.
    std::optional<PrefValue> find(std::string_view key) const;

    std::string path_;
    Log& log_;
    mutable std::mutex mutex_;            // guards everything below
    std::unique_ptr<SqliteStore> store_;  // null when the values live in memory
    MemoryPrefs memory_;                  // the values when store_ is null
    MemoryPrefs kept_;           // this run's values of keys whose row belongs to another version
    std::deque<Write> waiting_;  // writes not yet on file, oldest first
    std::size_t retries_ = 0;    // attempts of the thread since the queue began
    bool stop_ = false;
    bool hurry_ = false;
    std::condition_variable wake_;     // the retry thread: new work, hurry or stop
    std::condition_variable drained_;  // flush(): the queue emptied
    std::thread retrier_;              // started with the first waiting write
};

}  // namespace pl
