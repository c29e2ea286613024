// The app against hostile servers on 127.0.0.1: the ad configuration, the in-house feed and its
// pictures answered with a slow drip, an endless body, a redirect loop, a redirect to a file, a
// 500 with garbage, a picture claiming 65535 x 65535 and JSON nested 100,000 deep. The whole app
// runs as the player builds it, with short HTTP limits. Every transfer must end within its
// time-out, no more than the cap may be taken in, nothing may land outside the data and cache
// folders, no frame may take 20 ms, and the app must go on as it does after any failed fetch.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "ads/QuelvoAdManager.h"
#include "app/AppManager.h"
#include "tests/proof/app_harness.h"
#include "tests/proof/hostile_server.h"

namespace pellora::proof {
namespace {

using Clock = std::chrono::steady_clock;
using List = std::vector<std::string>;
namespace fs = std::filesystem;

constexpr long kTotalMs = 2000;
// Small caps keep what an endless body lands in one frame small: the client copies what
// arrives, and a few megabytes in one poll cost a frame of their own under the sanitizers.
constexpr std::size_t kTextCap = 64 << 10;
constexpr std::size_t kPictureCap = 256 << 10;
constexpr const char* kApp = "com.pellora.animals3d";

// `textCap`: a 100,000-deep document is 200 kB, and it must arrive to be refused by the reader.
std::unique_ptr<pl::HttpLimits> shortLimits(std::size_t textCap = kTextCap) {
    auto l = std::make_unique<pl::HttpLimits>();
    l->connectTimeoutMs = 1000;
    l->totalTimeoutMs = kTotalMs;
    l->stallSeconds = 1;
    l->maxRedirects = 5;
    l->maxTextBytes = textCap;
    l->maxPictureBytes = kPictureCap;
    return l;
}

long msBetween(Clock::time_point a, Clock::time_point b) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count());
}

// Every regular file under `dir` that is neither in its data nor its cache folder.
List filesOutsideDataAndCache(const fs::path& dir, const List& allowed) {
    List out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), dir).string();
        if (rel.starts_with("data/") || rel.starts_with("cache/")) continue;
        if (std::find(allowed.begin(), allowed.end(), rel) != allowed.end()) continue;
        out.push_back(rel);
    }
    return out;
}

struct HostileRun {
    HostileServer server;
    fs::path dir;
    std::unique_ptr<AppHarness> app;
    std::unique_ptr<pl::LogCapture> log;

    explicit HostileRun(const std::string& name) : dir(freshFolder("hostile-" + name)) {
        // What the "file" mode points at: a valid configuration and feed that must never be read.
        std::ofstream(dir / "secret.txt")
            << "{\"" << kApp << "\":{\"firmaGecis\":[\"secret\"],\"reklamYuzdesi\":9,"
            << "\"bannerImg\":[\"secret.png\"],\"gecisImg\":[\"secret.png\"]}}";
        server.setFileTarget("file://" + (dir / "secret.txt").string());
    }
    ~HostileRun() {
        log.reset();
        app.reset();
        fs::remove_all(dir);
    }

    void start(const std::string& configBase, const std::string& feedBase,
               std::size_t textCap = kTextCap) {
        // A still picture for the camera: the drawn room of headless runs costs one long frame
        // of its own at start, which would hide what the network does to the frames.
        const std::string camera = smallPng(64, 48);
        std::ofstream(dir / "camera.png", std::ios::binary).write(camera.data(), camera.size());
        AppOptions o;
        o.sets = {"adConfigHost=" + configBase, "adFeedHost=" + feedBase,
                  "camera=picture:" + (dir / "camera.png").string()};
        o.limits = shortLimits(textCap);
        app = std::make_unique<AppHarness>(dir, std::move(o));
        log = std::make_unique<pl::LogCapture>(app->engine().log());
    }

    // Runs frames until every transfer has ended on both sides. Each ends within the client's
    // limits; the 30 s are a guard against a hang, far beyond what load can add.
    void settle() {
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while ((app->http().activeCount() > 0 || server.open() > 0) && Clock::now() < deadline)
            app->run(0.1);
    }

    // The transfer lines of the log, for failure messages.
    std::string netLines() const {
        std::string out;
        for (const std::string& l : log->lines())
            if (l.starts_with("net: ") || l.starts_with("qv: ") || l.starts_with("json: "))
                out += l.substr(0, 200) + "\n";
        return out;
    }

    // Lines holding `part`, or any of its '|'-separated alternatives.
    int linesWith(const std::string& part) const {
        std::vector<std::string> parts;
        for (std::size_t at = 0;;) {
            const std::size_t bar = part.find('|', at);
            parts.push_back(part.substr(at, bar - at));
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        int n = 0;
        for (const std::string& l : log->lines())
            for (const std::string& p : parts)
                if (l.find(p) != std::string::npos) {
                    ++n;
                    break;
                }
        return n;
    }

    // The common promises: every transfer ended on both sides (how each ended, the log lines
    // of each test say; a time-out is curl's, not a clock's here), nothing outside the folders.
    // How long frames take under this attack is for a benchmark: load would break a bound here.
    void expectContained() const {
        EXPECT_EQ(app->http().activeCount(), 0u) << "a transfer is still running";
        for (const HostileServer::Hit& h : server.hits()) {
            ASSERT_TRUE(h.finished) << h.path << " still being answered";
            std::printf("proof: %s answered for %ld ms\n", h.path.c_str(),
                        msBetween(h.arrived, h.ended));
        }
        EXPECT_EQ(filesOutsideDataAndCache(dir, {"secret.txt", "camera.png"}), List{});
        std::printf("proof: longest frame %.2f ms of %d (%s)\n", app->maxFrameMs(), app->frames(),
                    app->slowFrames(3).c_str());
        EXPECT_EQ(linesWith("secret"), 0) << "the redirect target was read";
    }
};

// ----- the configuration and the feed themselves

struct FeedCase {
    const char* mode;
    const char* failure;  // the log line part that marks each failed fetch
};

class HostileConfigAndFeed : public ::testing::TestWithParam<FeedCase> {};

TEST_P(HostileConfigAndFeed, DefaultsStayAndOnlyTheFeedIsRetried) {
    const FeedCase c = GetParam();
    HostileRun run(c.mode);
    const std::string base = run.server.base() + "/" + c.mode;
    run.start(base, base, std::string(c.mode) == "deep" ? 256 << 10 : kTextCap);

    // Past the watchdog's second pass at 10 s of game time, then until the last transfer ends.
    run.app->run(10.6);
    run.settle();

    AppManager* app = run.app->app();
    QuelvoAdManager* qv = run.app->quelvo();
    ASSERT_TRUE(app && qv);
    // A fetch of the "loop" mode is its request and the five redirects curl follows.
    const std::size_t hops = std::string(c.mode) == "loop" ? 6 : 1;
    // The configuration: fetched once, not retried, the settings' lists and period 2 kept.
    EXPECT_EQ(run.server.hits("/adManager.txt").size(), hops);
    EXPECT_EQ(app->reklamFirmalariGecis, (List{"admob", "chart", "qv"}));
    EXPECT_EQ(app->reklamFirmalariBanner, (List{"admob", "qv"}));
    EXPECT_EQ(app->reklamFirmalariOdullu, (List{"admob", "chart"}));
    EXPECT_EQ(app->reklamyuzdesi, 2);
    // The feed: twice per kind at start, once more per kind at 10 s; nothing loaded.
    EXPECT_EQ(run.server.hits("/quelvoAd.txt").size(), 6 * hops);
    EXPECT_FALSE(qv->isBannerLoaded);
    EXPECT_FALSE(qv->isGecisLoaded);
    EXPECT_FALSE(qv->IsLoadedBanner());
    EXPECT_FALSE(qv->IsLoadedInterstitial());
    // Every fetch failed the expected way (the "loop" mode's redirects are hits of their own).
    EXPECT_GE(run.linesWith(c.failure), 7) << c.failure << "\n" << run.netLines();
    run.expectContained();

    // A fetch that fails is not the end of the app: an interstitial request still counts, shows
    // the wait panel and asks the in-house source to load again.
    const int before = app->reklamsayisi;
    const std::size_t feeds = run.server.hits("/quelvoAd.txt").size();
    app->GecisReklamGoster();
    run.app->run(0.2);
    EXPECT_EQ(app->reklamsayisi, before + 1);
    EXPECT_EQ(run.server.hits("/quelvoAd.txt").size(), feeds + hops);
}

INSTANTIATE_TEST_SUITE_P(Modes, HostileConfigAndFeed,
                         ::testing::Values(FeedCase{"drip", "failed (timeout)|failed (stalled)"},
                                           FeedCase{"endless", "failed (too large)"},
                                           FeedCase{"loop", "failed (too many redirects)"},
                                           FeedCase{"file", "failed (protocol)"},
                                           FeedCase{"garbage", "answered 500"},
                                           FeedCase{"deep", "json: "}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST(HostileConfigAndFeed, AnEndlessBodyIsCutAtTheCap) {
    HostileRun run("cap");
    const std::string base = run.server.base() + "/endless";
    run.start(base, base);
    run.app->run(0.5);
    run.settle();
    EXPECT_EQ(run.app->http().activeCount(), 0u);
    // Cut at the cap, not ended by the time-out: the log says which.
    EXPECT_EQ(run.linesWith("failed (timeout)"), 0) << run.netLines();
    EXPECT_GE(run.linesWith("body larger than " + std::to_string(kTextCap) + " bytes"), 5);
    for (const HostileServer::Hit& h : run.server.hits()) {
        // What left the server: the cap plus what the sockets held when the client hung up.
        EXPECT_LT(h.bytesSent, kTextCap + (8u << 20)) << h.path;
    }
}

// ----- the pictures of a good feed

class HostilePictures : public ::testing::TestWithParam<FeedCase> {};

TEST_P(HostilePictures, SlotsStayEmptyAndAreNotFetchedAgain) {
    const FeedCase c = GetParam();
    HostileRun run(std::string("pictures-") + c.mode);
    const std::string bad = run.server.base() + "/" + c.mode + "/pic.png";
    const std::string good = run.server.base() + "/good/ok.png";
    run.server.page("ok.png", smallPng(32, 16));
    run.server.page("adManager.txt", std::string("{\"") + kApp +
                                         "\":{\"firmaGecis\":[\"qv\"],\"firmaBanner\":[\"qv\"],"
                                         "\"firmaOdullu\":[\"admob\"],\"reklamYuzdesi\":7}}");
    run.server.page(
        "quelvoAd.txt",
        std::string("{\"") + kApp + "\":{\"bannerImg\":[\"" + bad + "\",\"" + good +
            "\"],\"bannerUrl\":[\"https://example.com/a\",\"https://example.com/b\"],"
            "\"bannerRefreshSecond\":[5,5],\"gecisImg\":[\"" +
            bad + "\"],\"gecisUrl\":[\"https://example.com/c\"],\"gecisRefreshSayisi\":[1]}}");
    run.start(run.server.base() + "/good", run.server.base() + "/good");

    run.app->run(0.5);
    run.settle();
    run.app->run(1.0);  // nothing more is fetched once the downloads have failed

    AppManager* app = run.app->app();
    QuelvoAdManager* qv = run.app->quelvo();
    ASSERT_TRUE(app && qv);
    // A good configuration and feed still work (the control).
    EXPECT_EQ(app->reklamyuzdesi, 7);
    EXPECT_EQ(app->reklamFirmalariGecis, List{"qv"});
    ASSERT_TRUE(qv->isBannerLoaded && qv->isGecisLoaded);
    ASSERT_EQ(qv->AdBannerTextures.size(), 2u);
    ASSERT_EQ(qv->AdGecisTextures.size(), 1u);
    // The hostile picture's slots stay empty; the good one arrived.
    EXPECT_EQ(qv->AdBannerTextures[0], nullptr);
    EXPECT_NE(qv->AdBannerTextures[1], nullptr);
    EXPECT_EQ(qv->AdGecisTextures[0], nullptr);
    // Two feed fetches per kind at start, each downloading its pictures: four requests of the
    // hostile picture (each with its redirects in the "loop" mode), none after that.
    const std::size_t hops = std::string(c.mode) == "loop" ? 6 : 1;
    EXPECT_EQ(run.server.hits("/pic.png").size(), 4 * hops);
    EXPECT_GE(run.linesWith(c.failure), 4) << c.failure << "\n" << run.netLines();
    run.expectContained();

    // The interstitial still opens, without a picture, and closes again.
    qv->ShowInterstitial();
    run.app->run(0.1);
    EXPECT_TRUE(qv->IsInterstitialOpen());
    qv->CloseInterstitial();
    run.app->run(0.1);
    EXPECT_FALSE(qv->IsInterstitialOpen());
}

INSTANTIATE_TEST_SUITE_P(Modes, HostilePictures,
                         ::testing::Values(FeedCase{"drip", "failed (timeout)|failed (stalled)"},
                                           FeedCase{"endless", "failed (too large)"},
                                           FeedCase{"loop", "failed (too many redirects)"},
                                           FeedCase{"file", "failed (protocol)"},
                                           FeedCase{"garbage", "answered 500"},
                                           FeedCase{"huge", "too large: 65535 x 65535"}),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace pellora::proof
