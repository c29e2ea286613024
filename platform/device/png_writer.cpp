#include "platform/device/png_writer.h"

#include <new>

#include "platform/core/log.h"
#include "platform/core/threads.h"
#include "platform/device/files.h"

namespace pl {

PngWriter::PngWriter(Log& log) : log_(log) {}

PngWriter::~PngWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void PngWriter::submit(Picture picture, std::string path, Done done, PngOptions options) {
    if constexpr (!kThreadsAvailable) {
        // Written now; reported at the next poll, as a worker's result would be.
        Job job{std::move(picture), std::move(path), std::move(done), options};
        Result result{std::move(job.done), false, {}};
        write(job, result);
        std::lock_guard lock(mutex_);
        results_.push_back(std::move(result));
        ++pending_;
        return;
    }
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(picture), std::move(path), std::move(done), options});
    ++unfinished_;
    ++pending_;
    if (!worker_.joinable()) {  // started on first use
        try {
            worker_ = std::thread([this] { work(); });
        } catch (...) {
            Job failed = std::move(jobs_.back());
            jobs_.pop_back();
            --unfinished_;
            results_.push_back({std::move(failed.done), false, "cannot start the PNG worker"});
            log_.write("png: cannot start the worker thread");
            return;
        }
    }
    wake_.notify_one();
}

int PngWriter::poll() {
    std::deque<Result> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(results_);
        pending_ -= static_cast<int>(ready.size());
    }
    for (Result& r : ready) {
        if (r.done) r.done(r.ok, r.error);
    }
    return static_cast<int>(ready.size());
}

int PngWriter::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

bool PngWriter::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return unfinished_ == 0; });
}

void PngWriter::write(Job& job, Result& result) {
    if (!job.picture.valid()) {
        result.error = "invalid picture";
        log_.write("png: not writing " + job.path + ": invalid picture");
        return;
    }
    try {
        const std::vector<std::uint8_t> png = encodePng(job.picture, job.options);
        job.picture = {};  // the pixels are no longer needed while the file is written
        if (png.empty()) {
            result.error = "encoding failed";
            log_.write("png: encoding failed for " + job.path);
            return;
        }
        result.ok = writeFileAtomic(job.path, png, &log_, &result.error);
    } catch (const std::bad_alloc&) {
        result.ok = false;
        result.error = "out of memory";
        log_.write("png: out of memory writing " + job.path);
    }
}

void PngWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and everything submitted is written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();

        Result result{std::move(job.done), false, {}};
        write(job, result);

        lock.lock();
        results_.push_back(std::move(result));
        --unfinished_;
        idle_.notify_all();
    }
}

}  // namespace pl
