#include "test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cassert>

namespace pl::test {

using namespace std::chrono_literals;

TestServer::TestServer() {
    addRoutes();
    port_ = server_.bind_to_any_port("127.0.0.1");
    assert(port_ > 0 && "the test server could not bind a port on 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
        std::this_thread::sleep_for(1ms);
}

TestServer::~TestServer() {
    stopping_ = true;  // handlers that wait give up, so stop() can join its workers
    server_.stop();
    thread_.join();
}

std::string TestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestServer::addRoutes() {
    using httplib::DataSink;
    using httplib::Request;
    using httplib::Response;

    server_.Get("/ok",
                [](const Request&, Response& res) { res.set_content("hello", "text/plain"); });
    server_.Get("/missing", [](const Request&, Response& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    server_.Get("/broken", [](const Request&, Response& res) {
        res.status = 500;
        res.set_content("server fault", "text/plain");
    });
    server_.Get("/big", [](const Request&, Response& res) {
        res.set_content(std::string(kBigBytes, 'b'), "application/octet-stream");
    });
    // N bytes, chunked: no length announced, so only the write callback can count them.
    server_.Get(R"(/chunked/(\d+))", [](const Request& req, Response& res) {
        const std::size_t total = std::stoul(req.matches[1]);
        res.set_chunked_content_provider(
            "application/octet-stream", [total](std::size_t offset, DataSink& sink) {
                if (offset >= total) {
                    sink.done();
                    return true;
                }
                const std::string chunk(std::min<std::size_t>(4096, total - offset), 'c');
                return sink.write(chunk.data(), chunk.size());
            });
    });
    // Never ends: 16 KiB chunks as fast as the client takes them.
    server_.Get("/endless", [this](const Request&, Response& res) {
        res.set_chunked_content_provider("text/plain", [this](std::size_t, DataSink& sink) {
            const std::string chunk(16384, 'e');
            if (stopping_) return false;
            if (!sink.write(chunk.data(), chunk.size())) {
                ++abandoned_;
                return false;
            }
            return true;
        });
    });
    // One byte, then silence (until the server stops or 10 s pass).
    server_.Get("/stall", [this](const Request&, Response& res) {
        res.set_chunked_content_provider("text/plain", [this](std::size_t offset, DataSink& sink) {
            if (offset == 0) return sink.write("x", 1);
            for (int i = 0; i < 200 && !stopping_; ++i)
                std::this_thread::sleep_for(50ms);
            return false;
        });
    });
    // One byte every 100 ms, for ever: too fast to stall, too slow to finish.
    server_.Get("/drip", [this](const Request&, Response& res) {
        res.set_chunked_content_provider("text/plain", [this](std::size_t, DataSink& sink) {
            std::this_thread::sleep_for(100ms);
            if (stopping_) return false;
            if (!sink.write("d", 1)) {
                ++abandoned_;
                return false;
            }
            return true;
        });
    });
    server_.Get("/held", [this](const Request&, Response& res) {
        ++held_;
        for (int i = 0; i < 30000 && !released_ && !stopping_; ++i)
            std::this_thread::sleep_for(1ms);
        if (!released_) ++guardAnswers_;
        res.set_content("let go", "text/plain");
    });
    server_.Get("/loop", [](const Request&, Response& res) { res.set_redirect("/loop"); });
    server_.Get(R"(/hops/(\d+))", [](const Request& req, Response& res) {
        const int left = std::stoi(req.matches[1]);
        if (left == 0) {
            res.set_content("arrived", "text/plain");
        } else {
            res.set_redirect("/hops/" + std::to_string(left - 1));
        }
    });
    server_.Get("/to-file", [](const Request& req, Response& res) {
        res.set_redirect(req.get_param_value("target"));
    });
    server_.Get("/adManager.txt", [](const Request&, Response& res) {
        res.set_content(R"({"com.other.app": {"firmaGecis": ["qv"]},
                            "com.pellora.app": {"firmaGecis": ["chart", "admob", 7],
                                                "reklamYuzdesi": " 3.7"}})",
                        "text/plain");
    });
    server_.Get("/deep.json", [](const Request&, Response& res) {
        res.set_content(std::string(100000, '[') + std::string(100000, ']'), "text/plain");
    });
}

int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);  // bound but never listening, and now closed: connections are refused
    return ntohs(address.sin_port);
}

PollStats pollUntilDone(HttpClient& client, const std::shared_ptr<HttpRequest>& request,
                        std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    PollStats stats;
    const auto start = Clock::now();
    while (!request->done() && Clock::now() - start < limit) {
        client.poll();
        ++stats.polls;
        if (!request->done()) std::this_thread::sleep_for(2ms);
    }
    stats.done = request->done();
    stats.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return stats;
}

}  // namespace pl::test
