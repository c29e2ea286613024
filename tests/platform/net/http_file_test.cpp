// File URLs: refused unless the client is made for a local base, and never reached through a
// redirect.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/net/url.h"
#include "test_server.h"

namespace pl::test {
namespace {

class FileUrl : public HttpTest {
  protected:
    FileUrl() {
        // Process id plus test name keeps tests running in parallel out of each other's
        // directories.
        dir = std::filesystem::path(::testing::TempDir()) /
              ("pellora-net-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // client reads it.
        std::ofstream(dir / "adManager.txt") << "{\"local\": true}";
        base = "file://" + dir.string();
    }
    ~FileUrl() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    std::string base;
};

TEST_F(FileUrl, RefusedByDefault) {
    HttpClient client(log);
    const HttpResult& r = await(client, client.getText(urlJoin(base, "/adManager.txt")));
    EXPECT_EQ(r.failure, TransportFailure::Protocol);
    EXPECT_TRUE(r.body.empty());
}

TEST_F(FileUrl, ReadWhenTheBaseIsLocal) {
    ASSERT_TRUE(isFileUrl(base));
    HttpClient client(log, HttpLimits{.allowFile = isFileUrl(base)});
    const HttpResult& r = await(client, client.getText(urlJoin(base, "/adManager.txt")));
    EXPECT_TRUE(r.ok());
    // A file has no HTTP status line; the client reports a successful read as 200.
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "{\"local\": true}");

    const HttpResult& missing = await(client, client.getText(urlJoin(base, "/quelvoAd.txt")));
    // A missing file is a transport error, not an answer with status 404.
    EXPECT_EQ(missing.outcome, HttpOutcome::TransportError);
    EXPECT_FALSE(missing.ok());

    std::ofstream(dir / "big.png") << std::string(5000, 'p');
    // 5000 bytes against a cap of 4999: one byte over is enough, for files too.
    const HttpResult& big = await(client, client.getBytes(urlJoin(base, "/big.png"), 4999));
    EXPECT_EQ(big.failure, TransportFailure::TooLarge);
}

TEST_F(FileUrl, ARedirectNeverReachesAFile) {
    // allowFile covers only the URL asked for: even when true, an http answer can't redirect to a
    // file.
    for (bool allowFile : {false, true}) {
        SCOPED_TRACE(allowFile ? "file allowed" : "file refused");
        HttpClient client(log, HttpLimits{.allowFile = allowFile});
        const std::string target = urlJoin(base, "/adManager.txt");
        const HttpResult& r =
            await(client, client.getText(server.url("/to-file?target=" + target)));
        EXPECT_EQ(r.outcome, HttpOutcome::TransportError);
        EXPECT_EQ(r.failure, TransportFailure::Protocol);
        EXPECT_TRUE(r.body.empty());
    }
}

}  // namespace
}  // namespace pl::test
