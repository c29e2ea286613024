#include "platform/image/picture_decoder.h"

#include "platform/core/threads.h"
#include "platform/image/picture_fit.h"

namespace pl {

PictureDecoder::~PictureDecoder() {
    {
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
        // No worker to hand it to: decoded now, on the caller's thread.
        finish(*job);
        return job;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
    return job;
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
        finish(*job);
    }
}

void PictureDecoder::finish(Job& job) {
    Picture decoded =
        decodeFittedPicture(job.bytes_, job.limits_, job.fitWidth_, job.fitHeight_, &job.error_);
    job.bytes_ = {};
    job.picture_ = std::move(decoded);
    job.done_.store(true, std::memory_order_release);
}

}  // namespace pl
