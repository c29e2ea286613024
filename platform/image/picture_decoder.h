#pragma once
// Decoding pictures off the main thread. One worker decodes the queued files one at a time, so
// at most one full-size picture is in memory at once, and makes each fit its box (picture_fit.h)
// before handing it back, without an alpha channel when every pixel is opaque. The main thread
// waits on a job's done() (a routine's until_done). In the browser the page's image decoder
// does the work off the page's thread (web_picture_decode.h); other builds without threads
// decode in decode().
//
//   auto job = decoder.decode(std::move(bytes), limits, 1080, 2340);
//   co_await pl::until_done(job);
//   if (job->picture().valid()) ...

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/image/picture.h"

namespace pl {

class PictureDecoder {
  public:
    class Job {
      public:
        // True once the picture is decoded or refused.
        bool done() const { return done_.load(std::memory_order_acquire); }
        // The decoded, fitted picture (invalid when refused); once done.
        Picture& picture() { return picture_; }
        // Why it was refused; once done.
        const std::string& error() const { return error_; }

      private:
        friend class PictureDecoder;
        std::vector<std::uint8_t> bytes_;
        PictureLimits limits_;
        int fitWidth_ = 0, fitHeight_ = 0;
        Picture picture_;
        std::string error_;
        std::atomic<bool> done_{false};
    };

    PictureDecoder() = default;
    // Finishes the job under way; queued ones are dropped and never become done.
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    // Queues `bytes` for decoding under `limits`, fitted into `fitWidth` x `fitHeight` (0: kept
    // at its size). The worker starts on the first call.
    std::shared_ptr<Job> decode(std::vector<std::uint8_t> bytes, const PictureLimits& limits,
                                int fitWidth, int fitHeight);

    // The browser's answers for job `id`: room for its RGBA pixels (null when the job is gone),
    // then whether they came.
    std::uint8_t* browserPixels(int id, int width, int height);
    void browserDone(int id, bool ok);

  private:
    // Hands the job to the browser; false when it cannot take it.
    bool decodeInBrowser(const std::shared_ptr<Job>& job);
    void work();
    // Decodes and fits one job and marks it done.
    static void finish(Job& job);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool stopping_ = false;
    std::thread worker_;
    std::map<int, std::shared_ptr<Job>> inBrowser_;  // handed to the browser, not answered yet
    int nextBrowserId_ = 1;
};

}  // namespace pl
