// Transfers that get an answer: success, error statuses with their bodies, redirects, byte caps,
// many at once, and JSON documents fetched and read.
#include <string>
#include <vector>

#include "platform/json/json_node.h"
#include "test_server.h"

namespace pl::test {
namespace {

using Answer = HttpTest;

TEST_F(Answer, TextArrives) {
    HttpClient client(log);
    auto request = client.getText(server.url("/ok"));
    const HttpResult& r = await(client, request);
    EXPECT_EQ(r.outcome, HttpOutcome::Ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    EXPECT_EQ(r.failure, TransportFailure::None);
    EXPECT_TRUE(r.error.empty());
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(request->url(), server.url("/ok"));
    // A finished transfer no longer counts as active, although its request and result can still be
    // read.
    EXPECT_EQ(client.activeCount(), 0u);
    // A successful answer leaves no log line; the error statuses in the next test do.
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(Answer, ErrorStatusIsAnAnswerAndKeepsItsBody) {
    struct Case {
        const char* path;
        int status;
        const char* body;
    };
    for (const Case& c :
         {Case{"/missing", 404, "no such page"}, Case{"/broken", 500, "server fault"}}) {
        SCOPED_TRACE(c.path);
        HttpClient client(log);
        const HttpResult& r = await(client, client.getText(server.url(c.path)));
        // The outcome only says that an answer arrived, so a 404 is Ok here and no transport
        // failure. Callers that need a successful status have to use ok(), which is false for both
        // cases.
        EXPECT_EQ(r.outcome, HttpOutcome::Ok);
        EXPECT_EQ(r.failure, TransportFailure::None);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(capture.has("net: GET " + server.url(c.path) + " answered " +
                                std::to_string(c.status)));
    }
}

TEST_F(Answer, RedirectsAreFollowedUpToTheLimit) {
    struct Case {
        const char* path;
        TransportFailure failure;
    };
    // The limit is inclusive: /hops/5 still arrives and /hops/6 does not.
    const Case cases[] = {
        {"/hops/1", TransportFailure::None},
        {"/hops/5", TransportFailure::None},  // the default limit is 5
        {"/hops/6", TransportFailure::TooManyRedirects},
        {"/loop", TransportFailure::TooManyRedirects},
    };
    // One client serves all cases, so each transfer also shows that the one before it left the
    // client usable.
    HttpClient client(log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResult& r = await(client, client.getText(server.url(c.path)));
        EXPECT_EQ(r.failure, c.failure);
        if (c.failure == TransportFailure::None) {
            EXPECT_TRUE(r.ok());
            EXPECT_EQ(r.body, "arrived");
        } else {
            EXPECT_EQ(r.outcome, HttpOutcome::TransportError);
            // The redirect answers received on the way are not reported: a transfer that gives up
            // has status 0 and no body.
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(r.body.empty());
        }
    }
    EXPECT_TRUE(capture.contains("/loop failed (too many redirects): "));
}

TEST_F(Answer, ByteCapsCountEveryBodyByte) {
    struct Case {
        std::string path;
        std::size_t cap;  // 0: getText's default cap
        bool fits;
    };
    const std::size_t big = TestServer::kBigBytes;
    // A body exactly as long as the cap fits, and one byte more does not: 5000 bytes pass with a
    // cap of 5000 and fail with 4999.
    const Case cases[] = {
        {"/big", 0, false},  // 2 MiB of text against 1 MiB
        {"/big", big, true},
        {"/big", big - 1, false},
        {"/chunked/5000", 5000, true},  // no length announced: the write callback counts
        {"/chunked/5000", 4999, false},
        {"/chunked/0", 0, true},
    };
    HttpClient client(log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " cap " + std::to_string(c.cap));
        // Only for /big does a cap of 0 select getText. For /chunked/0 the 0 goes to getBytes as
        // it stands, and the body of no bytes fits.
        auto request = c.path == "/big" && c.cap == 0 ? client.getText(server.url(c.path))
                                                      : client.getBytes(server.url(c.path), c.cap);
        const HttpResult& r = await(client, request);
        if (c.fits) {
            EXPECT_TRUE(r.ok());
            // The expected size is taken from the path: "/chunked/" is 9 characters long, so
            // substr(9) of "/chunked/5000" is "5000".
            EXPECT_EQ(r.body.size(), c.path == "/big" ? big : std::stoul(c.path.substr(9)));
        } else {
            EXPECT_EQ(r.outcome, HttpOutcome::TransportError);
            EXPECT_EQ(r.failure, TransportFailure::TooLarge);
            // The bytes received before the cap was passed are dropped, so a caller never sees a
            // truncated body.
            EXPECT_TRUE(r.body.empty());
        }
    }
}

TEST_F(Answer, PicturesGetTheLargerCap) {
    HttpClient client(log);
    // Called without a cap, getBytes accepts the same body that getText refuses by default in the
    // test above.
    const HttpResult& r = await(client, client.getBytes(server.url("/big")));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.body.size(), TestServer::kBigBytes);
}

TEST_F(Answer, ManyTransfersRunSideBySide) {
    HttpClient client(log);
    // Keeps the requests alive, so the results can be read after all transfers are done.
    std::vector<std::shared_ptr<HttpRequest>> requests;
    // The remainder of i by 3 picks the path, giving four plain answers, four redirected ones and
    // four 404s in turn.
    for (int i = 0; i < 12; ++i) {
        requests.push_back(client.getText(server.url(i % 3 == 0   ? "/ok"
                                                     : i % 3 == 1 ? "/hops/2"
                                                                  : "/missing")));
    }
    // Every transfer counts as active from the moment it is requested, before any waiting has
    // begun.
    EXPECT_EQ(client.activeCount(), requests.size());
    for (const auto& request : requests)
        await(client, request);
    // Checked by position, so an answer delivered to the wrong request would show up as a wrong
    // status or body.
    for (int i = 0; i < 12; ++i) {
        const HttpResult& r = requests[static_cast<std::size_t>(i)]->result();
        EXPECT_EQ(r.status, i % 3 == 2 ? 404 : 200) << i;
        EXPECT_EQ(r.body, i % 3 == 0 ? "hello" : i % 3 == 1 ? "arrived" : "no such page") << i;
    }
    EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(Answer, AConfigurationIsFetchedAndRead) {
    HttpClient client(log);
    const HttpResult& r = await(client, client.getText(server.url("/adManager.txt")));
    // Stops the test if the fetch failed, so that the checks below judge the document and not a
    // missing body.
    ASSERT_TRUE(r.ok());
    // The dotted name is a single key, not a path through nested objects.
    const JsonNode app = JsonNode::parse(r.body, &log)["com.pellora.app"];
    EXPECT_EQ(app["firmaGecis"].asTextArray(), (std::vector<std::string>{"chart", "admob", "7"}));
    EXPECT_EQ(app["reklamYuzdesi"].toInt(), 3);
    EXPECT_EQ(app["firmaBanner"].count(), 0);
}

TEST_F(Answer, AHundredThousandDeepDocumentArrivesAndIsRejected) {
    HttpClient client(log);
    const HttpResult& r = await(client, client.getText(server.url("/deep.json")));
    ASSERT_TRUE(r.ok());
    // The body is far below the default text cap, so the transfer succeeds in full. It is the
    // depth check in JsonNode::parse that turns the document away, with its own log line.
    EXPECT_EQ(r.body.size(), 200000u);
    EXPECT_TRUE(JsonNode::parse(r.body, &log).isNull());
    EXPECT_TRUE(capture.has("json: nesting deeper than 64 levels, document ignored"));
}

}  // namespace
}  // namespace pl::test
