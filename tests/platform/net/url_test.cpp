#include "platform/net/url.h"

#include <gtest/gtest.h>

#include "test_server.h"

namespace pl {
namespace {

TEST(Url, JoinPutsOneSlashBetween) {
    struct Case {
        const char* base;
        const char* path;
        const char* joined;
    };
    const Case cases[] = {
        {"http://host:8080", "/adManager.txt", "http://host:8080/adManager.txt"},
        {"http://host:8080/", "/adManager.txt", "http://host:8080/adManager.txt"},
        {"http://host:8080//", "quelvoAd.txt", "http://host:8080/quelvoAd.txt"},
        {"https://host/ads", "/quelvoAd.txt", "https://host/ads/quelvoAd.txt"},
        {"file:///srv/ads", "/adManager.txt", "file:///srv/ads/adManager.txt"},
        {"file:///", "/adManager.txt", "file:///adManager.txt"},
        {"", "/x", "/x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(urlJoin(c.base, c.path), c.joined) << c.base;
}

TEST(Url, FileSchemeInAnyCase) {
    EXPECT_TRUE(isFileUrl("file:///srv/ads"));
    EXPECT_TRUE(isFileUrl("FILE:///srv/ads"));
    EXPECT_FALSE(isFileUrl("http://file/"));
    EXPECT_FALSE(isFileUrl("fil"));
    EXPECT_FALSE(isFileUrl(""));
}

TEST(Url, LogFormDropsCredentials) {
    EXPECT_EQ(urlForLog("http://user:secret@host/a@b"), "http://host/a@b");
    EXPECT_EQ(urlForLog("https://token@host:443?q=a@b"), "https://host:443?q=a@b");
    EXPECT_EQ(urlForLog("http://host/path?mail=a@b"), "http://host/path?mail=a@b");
    EXPECT_EQ(urlForLog("not a url"), "not a url");
}

TEST(Url, TheClientLogsNoPassword) {
    Log log;
    log.setStderr(false);
    LogCapture capture(log);
    HttpClient client(log);
    const int port = test::closedPort();
    auto request = client.getText("http://user:secret@127.0.0.1:" + std::to_string(port) + "/x");
    test::pollUntilDone(client, request);
    ASSERT_TRUE(request->done());
    EXPECT_TRUE(
        capture.contains("net: GET http://127.0.0.1:" + std::to_string(port) + "/x failed"));
    EXPECT_FALSE(capture.contains("secret"));
}

}  // namespace
}  // namespace pl
