/*
 * Both write functions wrap the caller's callback in a reporter that logs a failure, then take one
 * of two ways. With a PhotoWriter service the picture is queued there; otherwise it is encoded and
 * written before the call returns. The outcome reaches the callback through the same reporter
 * either way.
 */
#include "view/photo_files.h"

#include "platform/core/engine.h"
#include "platform/device/files.h"
#include "platform/image/png_encode.h"

namespace pellora {

void PhotoWriter::submitScreen(pl::Picture rgbaBottomUp, std::string path, pl::PngWriter::Done done,
                               bool keepAlpha) {
    pl::PngOptions options;
    options.flipRows = true;  // the encoder reads the rows bottom up
    writer_.submit(std::move(rgbaBottomUp), std::move(path), std::move(done), options, !keepAlpha);
}

namespace {

// The result runs after the caller has returned, so it holds its own copy of the path and a
// pointer to the engine's log, which must still exist then.
pl::PngWriter::Done reporter(pl::Engine& engine, const std::string& path,
                             std::function<void(bool ok)> done) {
    pl::Log* log = &engine.log();
    return [log, path, done = std::move(done)](bool ok, const std::string& error) {
        if (!ok) log->write("view: cannot write " + path + ": " + error);
        if (done) done(ok);
    };
}

// Encodes and writes on this thread; the report comes on the next frame.
void writeNow(pl::Engine& engine, const pl::Picture& picture, const pl::PngOptions& options,
              const std::string& path, pl::PngWriter::Done report) {
    std::string error;
    const std::vector<std::uint8_t> png = pl::encodePng(picture, options);
    // An empty encoding skips the write, so nothing at `path` is replaced; the next line supplies
    // the reason, as no write has set one.
    const bool ok = !png.empty() && pl::writeFileAtomic(path, png, nullptr, &error);
    if (png.empty()) error = "the picture is empty";
    // Posted, not called, so `done` never runs inside the caller's own write call.
    engine.post([report = std::move(report), ok, error] { report(ok, error); });
}

}  // namespace

void writePhoto(pl::Engine& engine, pl::Picture picture, std::string path,
                std::function<void(bool ok)> done) {
    // Made before `path` is moved into the writer, since the reporter copies it.
    pl::PngWriter::Done report = reporter(engine, path, std::move(done));
    if (auto* photos = engine.services().find<PhotoWriter>()) {
        photos->writer().submit(std::move(picture), std::move(path), std::move(report));
        return;
    }
    writeNow(engine, picture, {}, path, std::move(report));
}

void writeScreenPhoto(pl::Engine& engine, pl::Picture rgbaBottomUp, std::string path,
                      std::function<void(bool ok)> done, bool keepAlpha) {
    pl::PngWriter::Done report = reporter(engine, path, std::move(done));
    if (auto* photos = engine.services().find<PhotoWriter>()) {
        photos->submitScreen(std::move(rgbaBottomUp), std::move(path), std::move(report),
                             keepAlpha);
        return;
    }
    // On the queued way the writer is told to drop the alpha; here it must happen before encoding.
    if (!keepAlpha) dropAlphaInPlace(rgbaBottomUp);
    pl::PngOptions options;
    options.flipRows = true;
    writeNow(engine, rgbaBottomUp, options, path, std::move(report));
}

}  // namespace pellora
