#pragma once
// Writing pictures as PNG files off the main thread. The main thread hands over the pixels
// and returns at once; a worker encodes and writes the file atomically (see files.h); the
// outcome comes back through a queue that the main thread drains with poll(), so callbacks
// only ever run on the thread that calls poll(). Where there are no threads (the browser),
// poll() does the work itself a piece at a time, a few milliseconds per call, so that a
// frame stays short; the file and its callback then come some frames later.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/threads.h"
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

    // `polled`: the work is done by poll() on the calling thread instead of a worker; what
    // a build without threads does.
    explicit PngWriter(Log& log, bool polled = !kThreadsAvailable);
    // Finishes the files already submitted, then stops; callbacks not yet polled never run.
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Queues `picture` for encoding into `path`. `done` (may be empty) runs in a later poll().
    // With `asRgb`, an RGBA picture is written as 24-bit RGB, its alpha dropped by the worker.
    void submit(Picture picture, std::string path, Done done, PngOptions options = {},
                bool asRgb = false);
    // Runs the callbacks of finished jobs on the calling thread; returns how many ran. Without
    // threads, then works on the jobs for about kPollBudget.
    int poll();
    static constexpr std::chrono::milliseconds kPollBudget{4};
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
    // A job done piece by piece on the polling thread: its alpha dropped a band at a time,
    // then encoded a strip at a time, then written.
    struct Piecewise {
        Job job;
        std::size_t packed = 0;  // pixels already moved to their RGB places
        std::unique_ptr<PngEncoder> encoder;
    };
    void work();
    // Encodes and writes one job on the worker thread.
    void write(Job& job, Result& result);
    // Does the next piece of the first queued job; false when there is none.
    bool workPiece();
    // The steps both ways share; each fills in `result`.
    bool refuseInvalid(const Job& job, Result& result);
    void writeFile(const Job& job, const std::vector<std::uint8_t>& png, Result& result);
    void outOfMemory(const Job& job, Result& result);

    Log& log_;
    const bool polled_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // new job or stop
    std::condition_variable idle_;  // a job finished
    std::deque<Job> jobs_;
    std::deque<Result> results_;
    int unfinished_ = 0;  // queued or being encoded
    int pending_ = 0;     // submitted, callback not yet run
    bool stopping_ = false;
    std::thread worker_;
    std::unique_ptr<Piecewise> current_;               // without threads: the job being worked on
    std::chrono::steady_clock::duration lastPiece_{};  // what the last piece of it took
};

}  // namespace pl
