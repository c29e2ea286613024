#include "view/photo_files.h"

#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/threads.h"
#include "platform/device/files.h"
#include "platform/image/png_encode.h"

namespace pellora {

void dropAlphaInPlace(pl::Picture& picture) {
    if (!picture.valid() || picture.channels != 4) return;
    // Front to back: every pixel moves to an earlier place or stays, never over one unread.
    std::uint8_t* p = picture.pixels.data();
    const std::size_t n = static_cast<std::size_t>(picture.width) * picture.height;
    for (std::size_t i = 0; i < n; ++i)
        std::memmove(p + i * 3, p + i * 4, 3);
    picture.pixels.resize(n * 3);
    picture.channels = 3;
}

PhotoWriter::~PhotoWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PhotoWriter::submitScreen(pl::Picture rgbaBottomUp, std::string path,
                               pl::PngWriter::Done done) {
    if constexpr (!pl::kThreadsAvailable) {
        dropAlphaInPlace(rgbaBottomUp);
        pl::PngOptions options;
        options.flipRows = true;  // the encoder reads the rows bottom up
        writer_.submit(std::move(rgbaBottomUp), std::move(path), std::move(done), options);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({std::move(rgbaBottomUp), std::move(path), std::move(done)});
    ++converting_;
    if (!worker_.joinable()) worker_ = std::thread([this] { convert(); });
    wake_.notify_one();
}

void PhotoWriter::convert() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        dropAlphaInPlace(job.picture);
        pl::PngOptions options;
        options.flipRows = true;  // the encoder reads the rows bottom up
        writer_.submit(std::move(job.picture), std::move(job.path), std::move(job.done), options);
        lock.lock();
        --converting_;
        idle_.notify_all();
    }
}

bool PhotoWriter::waitUntilIdle(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!idle_.wait_until(lock, until, [this] { return converting_ == 0; })) return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    return writer_.waitUntilIdle(std::max(left, std::chrono::milliseconds(0)));
}

std::size_t PhotoWriter::pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(converting_ + writer_.pending());
}

namespace {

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
    const bool ok = !png.empty() && pl::writeFileAtomic(path, png, nullptr, &error);
    if (png.empty()) error = "the picture is empty";
    engine.post([report = std::move(report), ok, error] { report(ok, error); });
}

}  // namespace

void writePhoto(pl::Engine& engine, pl::Picture picture, std::string path,
                std::function<void(bool ok)> done) {
    pl::PngWriter::Done report = reporter(engine, path, std::move(done));
    if (auto* photos = engine.services().find<PhotoWriter>()) {
        photos->writer().submit(std::move(picture), std::move(path), std::move(report));
        return;
    }
    writeNow(engine, picture, {}, path, std::move(report));
}

void writeScreenPhoto(pl::Engine& engine, pl::Picture rgbaBottomUp, std::string path,
                      std::function<void(bool ok)> done) {
    pl::PngWriter::Done report = reporter(engine, path, std::move(done));
    if (auto* photos = engine.services().find<PhotoWriter>()) {
        photos->submitScreen(std::move(rgbaBottomUp), std::move(path), std::move(report));
        return;
    }
    dropAlphaInPlace(rgbaBottomUp);
    pl::PngOptions options;
    options.flipRows = true;
    writeNow(engine, rgbaBottomUp, options, path, std::move(report));
}

}  // namespace pellora
