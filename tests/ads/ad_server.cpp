/*
 * Answers requests in the background from pages that a test may replace while the server runs. The
 * mutex covers the page and hit maps, which the handler shares with set() and hits(); the delay is
 * an atomic read without it.
 */
#include "tests/ads/ad_server.h"

#include <chrono>

#include "platform/image/png_encode.h"

namespace pellora::test {

AdServer::AdServer() {
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        // Sleeps before taking the lock, so a delayed answer does not hold up set(), hits() or
        // other requests.
        if (const long long ms = delayMs_.load(); ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        std::lock_guard lock(mutex_);
        // Counted before the lookup, so 404 answers count too.
        ++hits_[req.path];
        auto it = pages_.find(req.path);
        if (it == pages_.end()) {
            res.status = 404;
            res.set_content("not here", "text/plain");
            return;
        }
        res.status = it->second.status;
        res.set_content(it->second.body, "application/octet-stream");
    });
    server_.set_keep_alive_timeout(1);
    // Binding before the thread starts fixes the port, so base() can read it without a lock.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

AdServer::~AdServer() {
    // Stopping makes the listen call return, without which the join would not finish.
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

std::string AdServer::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void AdServer::set(const std::string& path, std::string body, int status) {
    std::lock_guard lock(mutex_);
    pages_[path] = {status, std::move(body)};
}

int AdServer::hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

std::string pngBytes(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    pl::Picture p;
    p.width = w;
    p.height = h;
    p.channels = 3;
    for (int i = 0; i < w * h; ++i) {
        p.pixels.push_back(r);
        p.pixels.push_back(g);
        p.pixels.push_back(b);
    }
    const auto bytes = pl::encodePng(p);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace pellora::test
