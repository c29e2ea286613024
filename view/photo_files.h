#pragma once
// Where the photos go: pictures are encoded as PNG and written atomically (a temporary file,
// then a rename) off the main thread by the PhotoWriter service, which reports back on the
// main thread at the poll step of a later frame. A screen read-back is handed over as the GPU
// keeps it (RGBA, rows bottom to top); dropping the alpha and turning the rows round happen on
// the worker threads, so the main thread only reads the frame. Without the service the file
// is written at once, and the report still comes on a later frame.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/system.h"
#include "platform/device/png_writer.h"

namespace pl {
class Engine;
class Log;
}  // namespace pl

namespace pellora {

// Turns an RGBA picture into RGB in its own memory (the alpha dropped); other pictures are
// left as they are.
void dropAlphaInPlace(pl::Picture& picture);

// The engine's PNG writer for photos, polled at every frame's first step.
class PhotoWriter : public pl::EngineSystem {
  public:
    explicit PhotoWriter(pl::Log& log) : writer_(log) {}
    // Finishes the conversions under way; the writer then finishes their files.
    ~PhotoWriter() override;
    PhotoWriter(const PhotoWriter&) = delete;
    PhotoWriter& operator=(const PhotoWriter&) = delete;

    pl::PngWriter& writer() { return writer_; }
    // Queues a screen read-back (RGBA, rows bottom to top) to be written at `path` as a 24-bit
    // RGB PNG, rows top to bottom. `done` runs in a later poll on the main thread.
    void submitScreen(pl::Picture rgbaBottomUp, std::string path, pl::PngWriter::Done done);
    // Blocks until every photo handed over is written (callbacks still wait for a poll), or the
    // time-out passes. For shutdown, tests and benchmarks.
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    // Photos handed over whose report has not run yet.
    std::size_t pending();

    void pollHost(pl::Engine&) override { writer_.poll(); }

  private:
    struct Job {
        pl::Picture picture;
        std::string path;
        pl::PngWriter::Done done;
    };
    void convert();

    pl::PngWriter writer_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    int converting_ = 0;  // queued or being converted
    bool stopping_ = false;
    std::thread worker_;
};

// Writes `picture` as a PNG file at `path`; `done(ok)` runs on the main thread on a later
// frame. A failure is logged ("view: cannot write PATH: why").
void writePhoto(pl::Engine& engine, pl::Picture picture, std::string path,
                std::function<void(bool ok)> done);
// The same for a screen read-back (RGBA, rows bottom to top), written as 24-bit RGB.
void writeScreenPhoto(pl::Engine& engine, pl::Picture rgbaBottomUp, std::string path,
                      std::function<void(bool ok)> done);

}  // namespace pellora
