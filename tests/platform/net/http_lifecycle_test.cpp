// When results appear, and what happens to transfers nobody waits for any more.
#include <string>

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
    for (int i = 0; i < 300 && server.abandonedBodies() == 0; ++i)
        std::this_thread::sleep_for(10ms);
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
