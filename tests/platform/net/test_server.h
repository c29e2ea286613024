#pragma once
// An HTTP server on 127.0.0.1 (random port) in this process, with the pages the HTTP tests
// need: plain answers, error statuses, redirects, slow, stalled, endless and oversize bodies.
// A client loop that polls until a request is done, timing every poll.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/net/http_client.h"

namespace pl::test {

class TestServer {
  public:
    // Page sizes the tests refer to.
    static constexpr std::size_t kBigBytes = 2 << 20;  // /big, sent with a Content-Length

    TestServer();
    ~TestServer();

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const;
    // Bodies the server has stopped sending because the client went away.
    int abandonedBodies() const { return abandoned_.load(); }
    // /held answers only after release() (or when its 30 s guard against a hung test runs out).
    void release() { released_ = true; }
    // Requests of /held that reached the server, and those answered by the guard, not release().
    int heldRequests() const { return held_.load(); }
    int guardAnswers() const { return guardAnswers_.load(); }

  private:
    void addRoutes();

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> abandoned_{0};
    std::atomic<bool> released_{false};
    std::atomic<int> held_{0}, guardAnswers_{0};
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

struct PollStats {
    bool done = false;
    int polls = 0;
    std::chrono::milliseconds elapsed{0};
};

// Calls poll() with a short sleep until `request` is done or `limit` has passed (a guard
// against a hang: every request of these tests ends well within it).
PollStats pollUntilDone(HttpClient& client, const std::shared_ptr<HttpRequest>& request,
                        std::chrono::milliseconds limit = std::chrono::seconds(30));

}  // namespace pl::test

#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace pl::test {

// A server, a quiet log with a capture, and a helper that fetches and waits.
class HttpTest : public ::testing::Test {
  protected:
    HttpTest() { log.setStderr(false); }

    // Waits for `request` on `client`, checking that it finished. That poll() never blocks is
    // shown by Lifecycle.PollReturnsWhileTheServerHoldsItsAnswers, without a clock.
    // A copy: the request may be a temporary of the caller.
    HttpResult await(HttpClient& client, const std::shared_ptr<HttpRequest>& request,
                     std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        last = pollUntilDone(client, request, limit);
        EXPECT_TRUE(last.done) << request->url() << " still pending after " << limit.count()
                               << " ms";
        return request->result();
    }

    TestServer server;
    Log log;
    LogCapture capture{log};
    PollStats last;
};

}  // namespace pl::test
