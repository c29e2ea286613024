/*
 * Serves reads and writes under one mutex, either from SQLite or, when no file can be used, from a
 * map in memory. A write is tried at once; if it fails it joins a queue, and later writes line up
 * behind it until the queue has been drained in order. Reads search that queue from its newest
 * end, then the values kept for rows the store would not replace, then the file. A thread started
 * by the first queued write retries with growing pauses, and the destructor joins it before a last
 * attempt of its own.
 */
#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/core/log.h"
#include "platform/prefs/internal/sqlite_store.h"
#include "platform/prefs/internal/store_file.h"
#include "platform/prefs/prefs.h"

// Browsers without shared memory start no threads: there, waiting writes are retried by the
// next write instead of a thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define PELLORA_PREFS_RETRY_THREAD 0
#else
#define PELLORA_PREFS_RETRY_THREAD 1
#endif

namespace pl {
namespace {

constexpr const char* kInMemory =
    "; keeping preferences in memory for this run; nothing will be saved";

// The retry thread's pause after a failed attempt: doubled per failure up to the longest.
constexpr auto kFirstPause = std::chrono::milliseconds(20);
constexpr auto kLongestPause = std::chrono::milliseconds(1000);
// How long the last attempt at closing waits for another process's lock.
constexpr int kClosingBusyTimeoutMs = 2000;

std::string inQuotes(std::string_view key) {
    std::string text;
    text.reserve(key.size() + 2);
    text += '"';
    text += key;
    text += '"';
    return text;
}

}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const std::string& path, Log& log) {
    // The file stays as it is; whatever of it can be read is shown for this run.
    auto inMemory = [&](const std::string& why) {
        log.write("prefs: cannot use a store at " + path + " (" + why + ")" + kInMemory);
        // The null store is what switches reads and writes to memory_; nobody else has the object
        // yet, so filling memory_ below needs no lock.
        std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(path, log, nullptr));
        int skipped = 0;
        std::string error, note;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec) &&
            SqliteStore::readAll(path, prefs->memory_, skipped, error, note)) {
            std::string line = "prefs: read the values of " + path + " for this run";
            if (skipped > 0) line += " (" + std::to_string(skipped) + " rows it cannot read)";
            if (!note.empty()) line += "; " + note;
            log.write(line);
        }
        return prefs;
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
        // The file may well be fine (no permission, no space, read-only): it stays untouched.
        if (!failure.damaged) return inMemory(failure.message);
        unusable = failure.message;
    }

    const std::string moved = moveAside(path, error);
    if (moved.empty()) return inMemory(unusable + "; " + error);
    log.write("prefs: the store at " + path + " was unusable (" + unusable + "); moved it to " +
              moved + " and started a fresh one");

    StoreFailure failure;
    std::string note;
    // The second try is the last: any failure here, even a damaged file, ends in memory, so one
    // call moves a store aside at most once.
    if (auto store = SqliteStore::open(path, failure, note)) return opened(std::move(store), note);
    return inMemory("fresh store: " + failure.message);
}

SqlitePrefs::SqlitePrefs(std::string path, Log& log, std::unique_ptr<SqliteStore> store)
    : path_(std::move(path)), log_(log), store_(std::move(store)) {}

SqlitePrefs::~SqlitePrefs() {
    {
        // stop_ changes under the mutex so that the thread cannot test it, miss the notification
        // and then sleep on.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The join happens without the lock, because the thread needs mutex_ to wake up and leave its
    // loop.
    if (retrier_.joinable()) retrier_.join();
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) return;
    // A non-empty queue implies a store: write() returns before queueing when store_ is null.
    store_->setBusyTimeout(kClosingBusyTimeoutMs);
    std::size_t saved = 0;
    if (!drain(saved))
        log_.write("prefs: the store at " + path_ + " stayed unwritable; " +
                   std::to_string(waiting_.size()) + " changes were not saved");
}

// Expects mutex_ held and store_ set; the public methods see to both.
std::optional<PrefValue> SqlitePrefs::find(std::string_view key) const {
    // The newest waiting write of the key decides, then this run's values of kept rows.
    for (auto it = waiting_.rbegin(); it != waiting_.rend(); ++it) {
        // EraseAll carries no key, so it is tested before the key comparison. With Put a=1,
        // EraseAll, Put b=2 waiting, b reads as 2 while a reads as absent, whatever the file still
        // holds.
        if (it->op == Write::Op::EraseAll) return std::nullopt;
        if (it->key != key) continue;
        if (it->op == Write::Op::Erase) return std::nullopt;
        return it->value;
    }
    // This comes before the file because the row there is one this version cannot read, and get()
    // would report it as failed.
    if (const PrefValue* v = kept_.find(key)) return *v;
    PrefValue value;
    std::string error;
    switch (store_->get(key, value, error)) {
        case SqliteStore::Lookup::Found:
            return value;
        case SqliteStore::Lookup::Absent:
            return std::nullopt;
        case SqliteStore::Lookup::Failed:
            // An unreadable row reads as absent.
            log_.write("prefs: cannot read " + inQuotes(key) + ": " + error);
            return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// The value of type T in `v`, if it holds one.
template <typename T>
std::optional<T> typed(std::optional<PrefValue> v) {
    if (!v) return std::nullopt;
    if (T* t = std::get_if<T>(&*v)) return std::move(*t);
    return std::nullopt;
}

// What the log calls the target of a write.
std::string target(std::string_view key, bool everyKey) {
    return everyKey ? std::string("the deletion of every key") : inQuotes(key);
}

}  // namespace

int SqlitePrefs::getInt(std::string_view key, int def) const {
    std::lock_guard lock(mutex_);
    if (!store_) return memory_.getInt(key, def);
    return typed<int>(find(key)).value_or(def);
}

float SqlitePrefs::getFloat(std::string_view key, float def) const {
    std::lock_guard lock(mutex_);
    if (!store_) return memory_.getFloat(key, def);
    return typed<float>(find(key)).value_or(def);
}

std::string SqlitePrefs::getString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(mutex_);
    if (!store_) return memory_.getString(key, def);
    if (auto v = typed<std::string>(find(key))) return std::move(*v);
    return std::string(def);
}

bool SqlitePrefs::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (!store_) return memory_.hasKey(key);
    return find(key).has_value();
}

void SqlitePrefs::setInt(std::string_view key, int v) {
    write({Write::Op::Put, std::string(key), v});
}

void SqlitePrefs::setFloat(std::string_view key, float v) {
    write({Write::Op::Put, std::string(key), v});
}

void SqlitePrefs::setString(std::string_view key, std::string_view v) {
    write({Write::Op::Put, std::string(key), std::string(v)});
}

void SqlitePrefs::deleteKey(std::string_view key) {
    write({Write::Op::Erase, std::string(key), 0});
}

void SqlitePrefs::deleteAll() {
    write({Write::Op::EraseAll, "", 0});
}

std::size_t SqlitePrefs::waitingWrites() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

void SqlitePrefs::flush() {
    std::unique_lock lock(mutex_);
    if (waiting_.empty()) return;
    // Makes the retry thread's timed wait end at once, so attempts follow each other without a
    // pause until the queue is empty.
    hurry_ = true;
#if PELLORA_PREFS_RETRY_THREAD
    wake_.notify_all();
    // Waiting releases mutex_, which the retry thread needs to drain; that thread exists because
    // the queue is not empty.
    drained_.wait(lock, [&] { return waiting_.empty(); });
#else
    // Nothing to wait for without a thread: one more attempt, waiting as long as closing does.
    store_->setBusyTimeout(kClosingBusyTimeoutMs);
    std::size_t saved = 0;
    drain(saved);
    store_->setBusyTimeout(kStoreBusyTimeoutMs);
#endif
    hurry_ = false;
}

void SqlitePrefs::write(Write w) {
    std::lock_guard lock(mutex_);
    if (!store_) {
        switch (w.op) {
            case Write::Op::Put:
                memory_.set(w.key, w.value);
                break;
            case Write::Op::Erase:
                memory_.deleteKey(w.key);
                break;
            case Write::Op::EraseAll:
                memory_.deleteAll();
                break;
        }
        log_.write("prefs: not saved " + target(w.key, w.op == Write::Op::EraseAll) +
                   ": the store at " + path_ + " is in memory for this run");
        return;
    }
#if !PELLORA_PREFS_RETRY_THREAD
    std::size_t saved = 0;
    if (!waiting_.empty()) drain(saved);
#endif
    std::string error;
    // While anything waits, the new write must not go straight to the file: with a=1 waiting, a
    // direct a=2 would later be overwritten by the retry of a=1.
    if (waiting_.empty() && apply(w, error)) return;
    waiting_.push_back(std::move(w));
    // Past this point the queue was empty before, so apply() ran and error holds its reason. w has
    // been moved from, hence the log line reads back().
    if (waiting_.size() > 1) return;
    // The first write that waits: the file is locked by another process or cannot take it now.
    log_.write("prefs: cannot save " +
               target(waiting_.back().key, waiting_.back().op == Write::Op::EraseAll) + " now (" +
               error + "); it waits in memory with later changes and is retried");
    retries_ = 0;
#if PELLORA_PREFS_RETRY_THREAD
    // One thread serves the store until it is destroyed. It starts by locking mutex_, so it does
    // nothing before this call returns.
    if (!retrier_.joinable()) retrier_ = std::thread([this] { retryLoop(); });
    wake_.notify_all();
#endif
}

// Tries one write, with mutex_ held and store_ set. True means the write is settled and may leave
// the queue; false means it has to be tried again.
bool SqlitePrefs::apply(const Write& w, std::string& error) {
    StoreWrite done = StoreWrite::Failed;
    switch (w.op) {
        case Write::Op::Put:
            done = store_->put(w.key, w.value, error);
            // The file now holds the new value; a leftover in kept_ would hide it, as find() looks
            // there first.
            if (done == StoreWrite::Done) kept_.deleteKey(w.key);
            break;
        case Write::Op::Erase:
            done = store_->erase(w.key, error);
            if (done != StoreWrite::Failed) kept_.deleteKey(w.key);
            break;
        case Write::Op::EraseAll:
            done = store_->eraseAll(error);
            if (done != StoreWrite::Failed) kept_.deleteAll();
            break;
    }
    if (done == StoreWrite::Kept) {
        // Another version's row: left for it, and this run goes on with the new value.
        if (!kept_.hasKey(w.key))
            log_.write("prefs: " + inQuotes(w.key) +
                       " holds a value this version cannot read; it is kept as it is and the "
                       "new value lives in memory for this run");
        kept_.set(w.key, w.value);
    }
    // Kept counts as settled: were it a failure, drain() would stop at this write on each attempt
    // and hold up those behind it.
    return done != StoreWrite::Failed;
}

// Applies the queue from its oldest write, with mutex_ held. saved adds up over calls: if 2 of 5
// writes get through before a failure and 3 on the next attempt, the log line says 5.
bool SqlitePrefs::drain(std::size_t& saved) {
    std::string error;
    while (!waiting_.empty()) {
        if (!apply(waiting_.front(), error)) return false;
        // Removed only once applied, so a failed write stays in front and the order holds for the
        // next attempt.
        waiting_.pop_front();
        ++saved;
    }
    log_.write("prefs: saved " + std::to_string(saved) + " waiting changes after " +
               std::to_string(retries_) + " retries");
    drained_.notify_all();
    return true;
}

void SqlitePrefs::retryLoop() {
    std::unique_lock lock(mutex_);
    auto pause = kFirstPause;
    std::size_t saved = 0;
    while (!stop_) {
        if (waiting_.empty()) {
            wake_.wait(lock, [&] { return stop_ || !waiting_.empty(); });
            pause = kFirstPause;
            saved = 0;
            continue;
        }
        // Only stop or hurry cuts the pause short; further writes joining the queue do not.
        wake_.wait_for(lock, pause, [&] { return stop_ || hurry_; });
        // Leaves without another attempt: the destructor makes the last one, with its longer lock
        // timeout.
        if (stop_) break;
        ++retries_;
        // Pauses run 20, 40, 80, 160, 320, 640 and then 1000 ms, since 1280 is over the limit.
        if (!drain(saved)) pause = std::min(pause * 2, kLongestPause);
    }
}

}  // namespace pl
