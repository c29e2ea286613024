#pragma once
// The log: plain lines through one function, fanned out to sinks (standard error, a file, a
// capture for tests). Owned by the engine; services that run without an engine take a Log&.
// Thread-safe: worker threads (PNG encoding, HTTP) may write too.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

class Log {
  public:
    using Sink = std::function<void(std::string_view line)>;

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Writes one line to every sink. The line carries no trailing newline.
    void write(std::string_view line);

    // Adds a sink; returns its id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

    // Standard error is on by default; tests that capture usually turn it off.
    void setStderr(bool on);
    // Appends to a file; false (and a line on the other sinks) when it cannot be opened.
    bool openFile(const std::string& path);

  private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::mutex mutex_;
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    bool stderr_ = true;
    void* file_ = nullptr;  // FILE*, kept opaque here
};

// Records every line written while it lives. For tests.
class LogCapture {
  public:
    explicit LogCapture(Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some line equals `line` exactly.
    bool has(std::string_view line) const;
    // True when some line contains `part`.
    bool contains(std::string_view part) const;
    // How many lines equal `line` exactly.
    int count(std::string_view line) const;
    void clear();

  private:
    Log& log_;
    int id_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace pl
