#pragma once
// Where the photos go: pictures are encoded as PNG and written atomically (a temporary file,
// then a rename) off the main thread by the PhotoWriter service, which reports back on the
// main thread at the poll step of a later frame. A screen read-back is handed over as the GPU
// keeps it (RGBA, rows bottom to top); one job on the writer's worker drops the alpha, turns the
// rows round while encoding and writes the file, so the main thread only reads the frame. In a
// build without threads the same job is done by the poll step, a few milliseconds per frame.
// Without the service the file is written at once, and the report still comes on a later frame.

#include <chrono>
#include <functional>
#include <string>

#include "platform/core/system.h"
#include "platform/device/png_writer.h"

namespace pl {
class Engine;
class Log;
}  // namespace pl

namespace pellora {

using pl::dropAlphaInPlace;

// The engine's PNG writer for photos, polled at every frame's first step.
class PhotoWriter : public pl::EngineSystem {
  public:
    explicit PhotoWriter(pl::Log& log) : writer_(log) {}
    PhotoWriter(const PhotoWriter&) = delete;
    PhotoWriter& operator=(const PhotoWriter&) = delete;

    pl::PngWriter& writer() { return writer_; }
    // Queues a screen read-back (RGBA, rows bottom to top) to be written at `path` as a 24-bit
    // RGB PNG, rows top to bottom. `done` runs in a later poll on the main thread.
    // With `keepAlpha` the file is RGBA.
    void submitScreen(pl::Picture rgbaBottomUp, std::string path, pl::PngWriter::Done done,
                      bool keepAlpha = false);
    // Blocks until every photo handed over is written (callbacks still wait for a poll), or the
    // time-out passes. For shutdown, tests and benchmarks.
    bool waitUntilIdle(std::chrono::milliseconds timeout) { return writer_.waitUntilIdle(timeout); }
    // Photos handed over whose report has not run yet.
    std::size_t pending() { return static_cast<std::size_t>(writer_.pending()); }

    void pollHost(pl::Engine&) override { writer_.poll(); }

  private:
    pl::PngWriter writer_;
};

// Writes `picture` as a PNG file at `path`; `done(ok)` runs on the main thread on a later
// frame. A failure is logged ("view: cannot write PATH: why").
void writePhoto(pl::Engine& engine, pl::Picture picture, std::string path,
                std::function<void(bool ok)> done);
// The same for a screen read-back (RGBA, rows bottom to top), written as 24-bit RGB, or as RGBA
// with `keepAlpha`.
void writeScreenPhoto(pl::Engine& engine, pl::Picture rgbaBottomUp, std::string path,
                      std::function<void(bool ok)> done, bool keepAlpha = false);

}  // namespace pellora
