/*
 * Encodes queued pictures and writes them to files, either on one worker thread or in pieces
 * inside poll(). submit() puts a job in jobs_; work() or workPiece() takes it from the front, and
 * its outcome goes to results_, which poll() empties to run the callbacks. The mutex guards both
 * queues, the counters and the stop flag, and is released for the slow encoding and writing. In
 * polled mode current_ carries a half-done job from one call to the next and belongs to the
 * polling thread alone.
 */
#include "platform/device/png_writer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/core/log.h"
#include "platform/core/threads.h"
#include "platform/device/files.h"

namespace pl {

PngWriter::PngWriter(Log& log, bool polled) : log_(log), polled_(polled) {}

namespace {

// Moves RGBA pixels [from, to) to their RGB places. Front to back: every pixel moves to an
// earlier place or stays, never over one unread, so ranges done in order equal one pass.
void packRgb(std::uint8_t* p, std::size_t from, std::size_t to) {
    // Source and target can overlap, so memmove is needed: pixel 2 moves from bytes 8-10 to bytes
    // 6-8, sharing byte 8.
    for (std::size_t i = from; i < to; ++i)
        std::memmove(p + i * 3, p + i * 4, 3);
}

// Pixels whose alpha one piece of the polled work drops (about 1 ms in a browser).
constexpr std::size_t kPackPixels = 256 * 1024;

}  // namespace

PngWriter::~PngWriter() {
    if (polled_) {
        // With no worker to join, the remaining jobs are finished here; their results stay in
        // results_ and are dropped with it.
        while (workPiece()) {
        }
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between testing its wait condition
        // and going to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void dropAlphaInPlace(Picture& picture) {
    if (!picture.valid() || picture.channels != 4) return;
    const std::size_t n = static_cast<std::size_t>(picture.width) * picture.height;
    packRgb(picture.pixels.data(), 0, n);
    picture.pixels.resize(n * 3);
    picture.channels = 3;
}

void PngWriter::submit(Picture picture, std::string path, Done done, PngOptions options,
                       bool asRgb) {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(picture), std::move(path), std::move(done), options, asRgb});
    // The two counts fall at different times: unfinished_ when the job's result is queued,
    // pending_ when poll() collects that result.
    ++unfinished_;
    ++pending_;
    if (polled_) return;        // worked on by poll()
    if (!worker_.joinable()) {  // started on first use
        try {
            worker_ = std::thread([this] { work(); });
        } catch (...) {
            // The lock has been held since the push, so the last job is still this one. Its
            // failure goes through results_ like other outcomes, so the callback runs in a later
            // poll() and pending_ stays raised until then.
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
        // The results are swapped out under the lock and the callbacks run after it is released,
        // so a callback may call submit() or pending() without deadlock.
        ready.swap(results_);
        pending_ -= static_cast<int>(ready.size());
    }
    for (Result& r : ready) {
        if (r.done) r.done(r.ok, r.error);
    }
    if (polled_) {
        // A piece is begun only when what the last one took fits what is left of the budget, so
        // a poll ends near its budget, not a piece past it; the first always goes.
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        for (;;) {
            const auto pieceStart = Clock::now();
            if (!workPiece()) break;
            const auto now = Clock::now();
            lastPiece_ = now - pieceStart;
            // With a 4 ms budget and pieces of 1.5 ms, the first leaves 1.5 + 1.5 = 3, so another
            // is begun; after it 3 + 1.5 = 4.5 is too much and the loop ends at 3 ms.
            if (now - start + lastPiece_ > kPollBudget) break;
        }
    }
    return static_cast<int>(ready.size());
}

int PngWriter::pending() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

bool PngWriter::waitUntilIdle(std::chrono::milliseconds timeout) {
    if (polled_) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        // Does at least one piece when there is work, even with a zero time-out; the count below
        // tells whether the loop ended for lack of jobs or of time.
        while (workPiece() && std::chrono::steady_clock::now() < until) {
        }
        std::lock_guard lock(mutex_);
        return unfinished_ == 0;
    }
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return unfinished_ == 0; });
}

bool PngWriter::refuseInvalid(const Job& job, Result& result) {
    if (job.picture.valid()) return false;
    result.error = "invalid picture";
    log_.write("png: not writing " + job.path + ": invalid picture");
    return true;
}

void PngWriter::writeFile(const Job& job, const std::vector<std::uint8_t>& png, Result& result) {
    if (png.empty()) {
        result.error = "encoding failed";
        log_.write("png: encoding failed for " + job.path);
        return;
    }
    result.ok = writeFileAtomic(job.path, png, &log_, &result.error);
}

void PngWriter::outOfMemory(const Job& job, Result& result) {
    result.ok = false;
    result.error = "out of memory";
    log_.write("png: out of memory writing " + job.path);
}

void PngWriter::write(Job& job, Result& result) {
    if (refuseInvalid(job, result)) return;
    try {
        if (job.asRgb) dropAlphaInPlace(job.picture);
        const std::vector<std::uint8_t> png = encodePng(job.picture, job.options);
        job.picture = {};  // the pixels are no longer needed while the file is written
        writeFile(job, png, result);
    } catch (const std::bad_alloc&) {
        outOfMemory(job, result);
    }
}

bool PngWriter::workPiece() {
    if (!current_) {
        std::lock_guard lock(mutex_);
        if (jobs_.empty()) return false;
        current_ = std::make_unique<Piecewise>();
        current_->job = std::move(jobs_.front());
        jobs_.pop_front();
    }
    Piecewise& c = *current_;
    Result result{nullptr, false, {}};
    bool finished = false;
    try {
        Picture& picture = c.job.picture;
        // Tested first because making the encoder moves the picture out of the job: on later calls
        // the picture must not be validated again.
        if (c.encoder) {
            finished = c.encoder->step();
            if (finished) writeFile(c.job, c.encoder->take(), result);
        } else if (refuseInvalid(c.job, result)) {
            finished = true;
        } else if (c.job.asRgb && picture.channels == 4) {
            const std::size_t n = static_cast<std::size_t>(picture.width) * picture.height;
            // A picture of 1000 x 700 has 700000 pixels and takes three calls, ending at 262144,
            // 524288 and 700000. The channel count stays 4 until the last band, which is what
            // brings the next call back to this branch.
            const std::size_t to = std::min(n, c.packed + kPackPixels);
            packRgb(picture.pixels.data(), c.packed, to);
            c.packed = to;
            if (to == n) {
                picture.pixels.resize(n * 3);
                picture.channels = 3;
                c.job.asRgb = false;
            }
        } else {
            c.encoder = std::make_unique<PngEncoder>(std::move(picture), c.job.options);
        }
    } catch (const std::bad_alloc&) {
        outOfMemory(c.job, result);
        finished = true;
    }
    if (!finished) return true;
    // The callback is taken before reset() destroys the job that `c` refers to.
    result.done = std::move(c.job.done);
    current_.reset();
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(result));
    --unfinished_;
    return true;
}

void PngWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and everything submitted is written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Unlocked while encoding and writing, so that submit() and poll() on the main thread do
        // not wait for a whole file.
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
