/*
 * Passes each line, under one mutex, to standard error, then the file, then the sinks in the order
 * they were added. Sinks run with that mutex held, so a sink must not call back into the same Log.
 * LogCapture registers such a sink for its own lifetime and guards its lines with a second mutex.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace pl {

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(static_cast<FILE*>(file_));
}

void Log::write(std::string_view line) {
    std::lock_guard lock(mutex_);
    if (stderr_) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (file_) {
        auto* f = static_cast<FILE*>(file_);
        std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
        std::fflush(f);
    }
    for (auto& e : sinks_)
        e.sink(line);
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(mutex_);
    int id = nextId_++;
    sinks_.push_back({id, std::move(sink)});
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void Log::setStderr(bool on) {
    std::lock_guard lock(mutex_);
    stderr_ = on;
}

bool Log::openFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        // write() locks the mutex itself, so this has to come before the lock below.
        write("log: cannot open log file " + path);
        return false;
    }
    std::lock_guard lock(mutex_);
    // The new file is already open by now, so a failed open leaves the previous one in use.
    if (file_) std::fclose(static_cast<FILE*>(file_));
    file_ = f;
    return true;
}

LogCapture::LogCapture(Log& log) : log_(log) {
    id_ = log_.addSink([this](std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    // Waits for the log's mutex, so a write in progress ends first and no line reaches lines_
    // after it is gone.
    log_.removeSink(id_);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::has(std::string_view line) const {
    // count() takes the lock; taking it here as well would deadlock.
    return count(line) > 0;
}

bool LogCapture::contains(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

int LogCapture::count(std::string_view line) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace pl
