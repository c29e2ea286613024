// Transfers that get no answer: each kind of transport failure, told apart, logged, and never
// blocking a poll.
#include <netdb.h>

#include <string>

#include "test_server.h"

namespace pl::test {
namespace {

using namespace std::chrono_literals;
using Failure = HttpTest;

void expectNoAnswer(const HttpResult& r, TransportFailure failure) {
    EXPECT_EQ(r.outcome, HttpOutcome::TransportError);
    EXPECT_EQ(r.failure, failure) << transportFailureName(r.failure) << ": " << r.error;
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(r.ok());
}

TEST_F(Failure, RefusedConnection) {
    HttpClient client(log);
    const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/adManager.txt";
    expectNoAnswer(await(client, client.getText(url)), TransportFailure::Connect);
    EXPECT_TRUE(capture.contains("net: GET " + url + " failed (connect): "));
}

TEST_F(Failure, UnknownHost) {
    // Only where the resolver answers at once; a machine with a dead DNS server would time out.
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo("pellora-test.invalid", "80", nullptr, &found);
    if (found) ::freeaddrinfo(found);
    if (lookup != EAI_NONAME) GTEST_SKIP() << "the resolver does not refuse .invalid names here";

    HttpClient client(log, HttpLimits{.connectTimeoutMs = 3000});
    expectNoAnswer(await(client, client.getText("http://pellora-test.invalid/quelvoAd.txt")),
                   TransportFailure::Resolve);
}

TEST_F(Failure, AStalledBodyIsAborted) {
    HttpClient client(log, HttpLimits{.totalTimeoutMs = 8000, .stallSeconds = 1});
    const HttpResult& r = await(client, client.getText(server.url("/stall")));
    // Stalled, not the overall time-out of 8 s: the failure says which limit ended it.
    expectNoAnswer(r, TransportFailure::Stalled);
    EXPECT_GE(last.elapsed, 900ms);
}

TEST_F(Failure, ASlowDripRunsIntoTheOverallTimeOut) {
    // Ten bytes a second never stalls, but never finishes either.
    HttpClient client(log, HttpLimits{.totalTimeoutMs = 1000, .stallSeconds = 1});
    const HttpResult& r = await(client, client.getText(server.url("/drip")));
    expectNoAnswer(r, TransportFailure::Timeout);
    EXPECT_GE(last.elapsed, 900ms);
    EXPECT_TRUE(capture.contains("/drip failed (timeout): "));
}

TEST_F(Failure, AnEndlessBodyIsCutAtTheCap) {
    HttpClient client(log, HttpLimits{.maxTextBytes = 100000});
    const HttpResult& r = await(client, client.getText(server.url("/endless")));
    expectNoAnswer(r, TransportFailure::TooLarge);
    EXPECT_EQ(r.error, "body larger than 100000 bytes");
    // The connection is closed: the server's next writes fail (the guard only ends a hang).
    for (int i = 0; i < 30000 && server.abandonedBodies() == 0; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(server.abandonedBodies(), 1);
}

TEST_F(Failure, OnlyHttpAndHttpsSchemes) {
    const std::string port = std::to_string(server.port());
    const std::string urls[] = {
        "ftp://127.0.0.1:" + port + "/adManager.txt",
        "gopher://127.0.0.1:" + port + "/",
        "dict://127.0.0.1:" + port + "/d:word",
        "telnet://127.0.0.1:" + port,
        "file:///etc/hostname",
        "scp://127.0.0.1/etc/hostname",
        "javascript:alert(1)",
        "",
        "http://",
        "http://127.0.0.1:" + port + std::string("/ok\0/../missing", 15),  // c_str() cuts it
    };
    HttpClient client(log);
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        expectNoAnswer(await(client, client.getText(url)), TransportFailure::Protocol);
    }
}

}  // namespace
}  // namespace pl::test
