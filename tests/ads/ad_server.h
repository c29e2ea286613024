#pragma once
// An HTTP server on 127.0.0.1 (random port) serving what the ad components fetch: the ad
// configuration, the in-house feed and its pictures. Pages are set per path with a status and
// a body; every request is counted per path.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace pellora::test {

class AdServer {
  public:
    AdServer();
    ~AdServer();
    AdServer(const AdServer&) = delete;
    AdServer& operator=(const AdServer&) = delete;

    // "http://127.0.0.1:PORT".
    std::string base() const;
    // Serves `body` with `status` at `path` ("/adManager.txt"); unknown paths answer 404.
    void set(const std::string& path, std::string body, int status = 200);
    // Requests seen for `path` so far.
    int hits(const std::string& path) const;
    // Every answer from now on comes this long after its request, as over a slow network.
    void setAnswerDelay(std::chrono::milliseconds delay) { delayMs_ = delay.count(); }

  private:
    struct Page {
        int status = 200;
        std::string body;
    };
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<long long> delayMs_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Page> pages_;
    std::map<std::string, int> hits_;
};

// A tiny valid PNG of `w` x `h` pixels in one colour.
std::string pngBytes(int w, int h, unsigned char r, unsigned char g, unsigned char b);

}  // namespace pellora::test
