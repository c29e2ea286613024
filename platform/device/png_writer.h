#pragma once
// Writing pictures as PNG files off the main thread. The main thread hands over the pixels
// and returns at once; a worker encodes and writes the file atomically (see files.h); the
// outcome comes back through a queue that the main thread drains with poll(), so callbacks
// only ever run on the thread that calls poll().

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/image/picture.h"
#include "platform/image/png_encode.h"

namespace pl {

class Log;

// Turns an RGBA picture into RGB in its own memory (the alpha dropped); other pictures are
// left as they are.
void dropAlphaInPlace(Picture& picture);

class PngWriter {
  public:
    // ok is false when the picture was not valid or the file could not be written; error says
    // why (empty on success).
    using Done = std::function<void(bool ok, const std::string& error)>;

    explicit PngWriter(Log& log);
    // Finishes the files already submitted, then stops; callbacks not yet polled never run.
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Queues `picture` for encoding into `path`. `done` (may be empty) runs in a later poll().
    // With `asRgb`, an RGBA picture is written as 24-bit RGB, its alpha dropped by the worker.
    void submit(Picture picture, std::string path, Done done, PngOptions options = {},
                bool asRgb = false);
    // Runs the callbacks of finished jobs on the calling thread; returns how many ran.
    int poll();
    // Jobs submitted whose callback has not run yet.
    int pending() const;
    // Blocks until every submitted job is finished (callbacks still wait for poll()), or the
    // time-out passes; true when all are finished. For shutdown and tests, not for frames.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

  private:
    struct Job {
        Picture picture;
        std::string path;
        Done done;
        PngOptions options;
        bool asRgb = false;
    };
    struct Result {
        Done done;
        bool ok;
        std::string error;
    };
    void work();
    // Encodes and writes one job on the worker thread.
    void write(Job& job, Result& result);

    Log& log_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // new job or stop
    std::condition_variable idle_;  // a job finished
    std::deque<Job> jobs_;
    std::deque<Result> results_;
    int unfinished_ = 0;  // queued or being encoded
    int pending_ = 0;     // submitted, callback not yet run
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace pl
