/*
 * Takes picture files as jobs and fills each with a fitted picture or a reason for refusal. With
 * threads, decode() puts the job in a queue guarded by mutex_ and a single worker takes jobs from
 * the front; without them the job goes to the browser, or is decoded before decode() returns. Each
 * route writes the job's results first and sets done_ last, which is what lets a caller read them
 * without a lock.
 */
#include "platform/image/picture_decoder.h"

#include <new>

#include "platform/core/threads.h"
#include "platform/image/picture_fit.h"
#ifdef __EMSCRIPTEN__
#include "platform/image/internal/web_picture_decode.h"
#endif

namespace pl {

PictureDecoder::~PictureDecoder() {
#ifdef __EMSCRIPTEN__
    if (!inBrowser_.empty()) forgetBrowserDecodes(*this);
#endif
    {
        // The flag changes under the mutex so that the worker cannot test it, miss the change and
        // then sleep through the notify.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<PictureDecoder::Job> PictureDecoder::decode(std::vector<std::uint8_t> bytes,
                                                            const PictureLimits& limits,
                                                            int fitWidth, int fitHeight) {
    auto job = std::make_shared<Job>();
    job->bytes_ = std::move(bytes);
    job->limits_ = limits;
    job->fitWidth_ = fitWidth;
    job->fitHeight_ = fitHeight;
    if constexpr (!kThreadsAvailable) {
        // No worker to hand it to: the browser's decoder, or now, on the caller's thread.
        if (!decodeInBrowser(job)) finish(*job);
        return job;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
        // Started with the mutex held: the new thread waits for the lock, then finds the job
        // already queued even if the notify came earlier.
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
    return job;
}

bool PictureDecoder::decodeInBrowser(const std::shared_ptr<Job>& job) {
#ifdef __EMSCRIPTEN__
    // What our decoder refuses before decoding, the browser's is not given either.
    PictureSize size;
    if (!readPictureSize(job->bytes_, size)) return false;  // decoded here, to say why
    if (!job->limits_.allows(size.width, size.height)) return false;
    const PictureSize to = fittedSize(size.width, size.height, job->fitWidth_, job->fitHeight_);
    const int id = nextBrowserId_++;
    if (!startBrowserDecode(*this, id, job->bytes_, to.width, to.height)) return false;
    // The page has its own copy by now. The bytes must survive until the start has succeeded,
    // since after a false return finish() decodes from them.
    job->bytes_ = {};
    // Registering after the start is early enough: the answer comes from a promise, which cannot
    // run before this call has returned to the page.
    inBrowser_[id] = job;
    return true;
#else
    (void)job;
    return false;
#endif
}

std::uint8_t* PictureDecoder::browserPixels(int id, int width, int height) {
    auto it = inBrowser_.find(id);
    if (it == inBrowser_.end() || width <= 0 || height <= 0) return nullptr;
    Picture& p = it->second->picture_;
    try {
        p.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    } catch (const std::bad_alloc&) {
        // Left empty, the picture is not valid, so browserDone() refuses the job.
        p = {};
        return nullptr;
    }
    p.width = width;
    p.height = height;
    p.channels = 4;
    return p.pixels.data();
}

void PictureDecoder::browserDone(int id, bool ok) {
    auto it = inBrowser_.find(id);
    if (it == inBrowser_.end()) return;
    Job& job = *it->second;
    if (ok && job.picture_.valid()) {
        job.picture_ = dropOpaqueAlpha(std::move(job.picture_));
    } else {
        job.picture_ = {};
        job.error_ = "corrupt: the browser cannot decode it";
    }
    // Must come before the erase, which may release the last reference to the job.
    job.done_.store(true, std::memory_order_release);
    inBrowser_.erase(it);
}

void PictureDecoder::work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs without the lock, so decode() can queue more files meanwhile.
        finish(*job);
    }
}

void PictureDecoder::finish(Job& job) {
    Picture decoded =
        decodeFittedPicture(job.bytes_, job.limits_, job.fitWidth_, job.fitHeight_, &job.error_);
    job.bytes_ = {};
    job.picture_ = std::move(decoded);
    // Pairs with the acquire load in done(): whoever sees true also sees the picture and error
    // written above.
    job.done_.store(true, std::memory_order_release);
}

}  // namespace pl
