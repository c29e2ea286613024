// When results appear, and what happens to transfers nobody waits for any more.
#include <string>
#include <vector>

#include "test_server.h"

namespace pl::test {
namespace {

using namespace std::chrono_literals;
using Lifecycle = HttpTest;

TEST_F(Lifecycle, ResultsCompleteOnlyInsidePoll) {
    HttpClient client(log);
    auto request = client.getText(server.url("/ok"));
    auto refused = client.getText(std::string("http://127.0.0.1/\0", 18));
    std::this_thread::sleep_for(200ms);  // the answer would be here by now
    EXPECT_FALSE(request->done());
    EXPECT_FALSE(refused->done());
    EXPECT_EQ(request->result().outcome, HttpOutcome::Pending);
    EXPECT_EQ(client.activeCount(), 2u);
    await(client, request);
    EXPECT_TRUE(refused->done());
    EXPECT_EQ(refused->result().failure, TransportFailure::Protocol);
    EXPECT_EQ(request->result().body, "hello");
}

// The server holds every answer until the test lets go. Were a poll to wait for an answer, it
// would return only once the server's 30 s guard answered: so counting the guard's answers shows
// a blocking poll without timing one.
TEST_F(Lifecycle, PollReturnsWhileTheServerHoldsItsAnswers) {
    HttpClient client(log);
    std::vector<std::shared_ptr<HttpRequest>> requests;
    // Six: the server's pool has eight workers at the least.
    for (int i = 0; i < 6; ++i)
        requests.push_back(client.getText(server.url("/held")));
    // Poll until all six are at the server, each poll returning with nothing answered.
    int polls = 0;
    while (server.heldRequests() < 6 && server.guardAnswers() == 0 && polls < 100000) {
        client.poll();
        ++polls;
        std::this_thread::sleep_for(1ms);
    }
    for (int i = 0; i < 20; ++i)
        client.poll();
    EXPECT_EQ(server.heldRequests(), 6);
    EXPECT_EQ(server.guardAnswers(), 0) << "a poll() waited for the server";
    for (const auto& r : requests)
        EXPECT_FALSE(r->done());
    server.release();
    for (const auto& r : requests)
        EXPECT_EQ(await(client, r).body, "let go");
    EXPECT_EQ(server.guardAnswers(), 0);
}

TEST_F(Lifecycle, CancelEndsTheRequestAtOnce) {
    HttpClient client(log);
    auto request = client.getText(server.url("/stall"));
    for (int i = 0; i < 20; ++i) {
        client.poll();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(request->done());
    request->cancel();
    EXPECT_TRUE(request->done());
    EXPECT_EQ(request->result().outcome, HttpOutcome::TransportError);
    EXPECT_EQ(request->result().failure, TransportFailure::Other);
    EXPECT_EQ(request->result().error, "cancelled");
    EXPECT_EQ(client.activeCount(), 0u);
    client.poll();
    EXPECT_EQ(request->result().error, "cancelled");  // poll leaves a cancelled result alone

    auto finished = client.getText(server.url("/ok"));
    await(client, finished);
    finished->cancel();
    EXPECT_TRUE(finished->result().ok());  // too late: no effect
}

TEST_F(Lifecycle, ATransferNobodyHoldsIsDropped) {
    HttpClient client(log);
    auto request = client.getBytes(server.url("/endless"));  // 16 MiB: takes a while
    for (int i = 0; i < 5; ++i) {
        client.poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_FALSE(request->done());
    request.reset();
    client.poll();
    EXPECT_EQ(client.activeCount(), 0u);
    for (int i = 0; i < 30000 && server.abandonedBodies() == 0; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(server.abandonedBodies(), 1);  // the connection was closed
}

TEST_F(Lifecycle, DestroyingTheClientEndsWhatIsUnderWay) {
    std::shared_ptr<HttpRequest> request;
    {
        HttpClient client(log);
        request = client.getText(server.url("/stall"));
        client.poll();
    }
    EXPECT_TRUE(request->done());
    EXPECT_EQ(request->result().error, "cancelled");
}

}  // namespace
}  // namespace pl::test
