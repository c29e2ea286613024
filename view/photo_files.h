#pragma once
// Where the photos go: pictures are encoded as PNG and written atomically (a temporary file,
// then a rename) off the main thread by the PhotoWriter service, which reports back on the
// main thread at the poll step of a later frame. Without the service the file is written at
// once, and the report still comes on a later frame.

#include <functional>
#include <string>

#include "platform/core/system.h"
#include "platform/device/png_writer.h"

namespace pl {
class Engine;
class Log;
}  // namespace pl

namespace pellora {

// The engine's PNG writer for photos, polled at every frame's first step.
class PhotoWriter : public pl::EngineSystem {
  public:
    explicit PhotoWriter(pl::Log& log) : writer_(log) {}

    pl::PngWriter& writer() { return writer_; }
    void pollHost(pl::Engine&) override { writer_.poll(); }

  private:
    pl::PngWriter writer_;
};

// Writes `picture` as a PNG file at `path`; `done(ok)` runs on the main thread on a later
// frame. A failure is logged ("view: cannot write PATH: why").
void writePhoto(pl::Engine& engine, pl::Picture picture, std::string path,
                std::function<void(bool ok)> done);

}  // namespace pellora
