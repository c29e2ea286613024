#pragma once
// A server on 127.0.0.1 that answers the way a broken or hostile one would: a slow drip, an
// endless body, a redirect loop, a redirect to a file URL, a 500 with garbage, a picture that
// claims 65535 x 65535, JSON nested 100,000 deep. Paths are "/MODE/NAME"; "/good/..." serves
// the pages set with page(). Every request is recorded: when it came, when its answer ended and
// how many body bytes went out.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pellora::proof {

class HostileServer {
  public:
    using Clock = std::chrono::steady_clock;
    struct Hit {
        std::string path;
        Clock::time_point arrived;
        Clock::time_point ended;  // when the answer was complete or the client went away
        std::size_t bytesSent = 0;
        bool finished = false;
    };

    HostileServer();
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    // "http://127.0.0.1:PORT".
    std::string base() const;
    // Serves `body` at "/good/NAME".
    void page(const std::string& name, std::string body);
    // The target of the "file" mode's redirect.
    void setFileTarget(std::string url) { fileTarget_ = std::move(url); }

    // Requests so far whose path ends with `suffix` ("" for all).
    std::vector<Hit> hits(const std::string& suffix = "") const;
    // Requests still being answered.
    int open() const;

  private:
    void handle(const httplib::Request& req, httplib::Response& res);
    std::size_t record(const std::string& path);
    void sent(std::size_t id, std::size_t bytes);
    void finish(std::size_t id);

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::string fileTarget_ = "file:///etc/passwd";
    mutable std::mutex mutex_;
    std::map<std::string, std::string> pages_;
    std::vector<Hit> hits_;
};

// A PNG whose header claims `width` x `height` (correct CRC), with a few bytes of data.
std::string pngClaiming(std::uint32_t width, std::uint32_t height);
// A small real PNG of one colour.
std::string smallPng(int width, int height);
// `depth` nested arrays under this app's member.
std::string nestedJson(const std::string& member, int depth);

}  // namespace pellora::proof
