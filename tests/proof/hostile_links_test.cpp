// Links from a hostile feed, through the in-house ads' own click paths (the interstitial's
// link control and the banner picture): no handler is started for anything but a plain web or
// store link, and an allowed link reaches xdg-open unchanged as its only argument. A fake
// xdg-open, first on PATH, records every argument vector it is started with.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "ads/QuelvoAdManager.h"
#include "ads/ad_feed.h"
#include "app/AppManager.h"
#include "app/ParentalGate.h"
#include "platform/device/links.h"
#include "platform/input/input.h"
#include "platform/ui/ui_events.h"
#include "tests/proof/app_harness.h"
#include "tests/proof/hostile_server.h"

namespace pellora::proof {
namespace {

namespace fs = std::filesystem;
using List = std::vector<std::string>;

const List kAllowed = {
    "https://example.com/apps/ocean-pals", "market://details?id=com.pellora.dinodash",
    "itms-apps://apps.apple.com/app/id1234567",
    "http://example.com/x;y&z=$HOME#top",  // shell characters, harmless without a shell
};

List hostileLinks() {
    return {
        "javascript:alert(document.cookie)",
        "file:///etc/passwd",
        "smb://evil.example/share",
        "-https://example.com/",
        "--help",
        "https://example.com/a'b",
        "https://example.com/\"x\"",
        "$(touch /tmp/pellora-pwned)",
        "https://example.com/$(id)",
        "https://example.com/a b",
        " https://example.com/",
        "https://example.com/" + std::string(100 * 1024, 'a'),
        "",
    };
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string jsonList(const List& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? "," : "") + jsonString(items[i]);
    return out + "]";
}

std::string hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The argument vectors the fake xdg-open was started with: "ARGC HEX HEX ..." per line.
List recorded(const fs::path& file) {
    std::ifstream in(file);
    List lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

List sorted(List l) {
    std::sort(l.begin(), l.end());
    return l;
}

// The lines the fake writes for `links`, each opened alone, sorted: the handlers run side by
// side, so their lines may come in any order.
List recordsOf(const List& links) {
    List lines;
    for (const std::string& link : links)
        lines.push_back("1 " + hex(link));
    return sorted(lines);
}

class HostileLinks : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder per test: ctest runs this fixture's tests at once.
        dir_ = freshFolder(std::string("links_") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "bin");
        record_ = dir_ / "xdg-open.record";
        const fs::path fake = dir_ / "bin" / "xdg-open";
        std::ofstream(fake)
            << "#!/bin/sh\n"
               "line=\"$#\"\n"
               "for a in \"$@\"; do\n"
               "  line=\"$line $(printf '%s' \"$a\" | od -An -v -tx1 | tr -d ' \\n')\"\n"
               "done\n"
               "echo \"$line\" >> \"$PELLORA_FAKE_XDG_RECORD\"\n";
        ::chmod(fake.c_str(), 0755);
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", ((dir_ / "bin").string() + ":" + oldPath_).c_str(), 1);
        ::setenv("PELLORA_FAKE_XDG_RECORD", record_.c_str(), 1);
    }
    void TearDown() override {
        log_.reset();
        app_.reset();
        ::setenv("PATH", oldPath_.c_str(), 1);
        ::unsetenv("PELLORA_FAKE_XDG_RECORD");
        fs::remove_all(dir_);
    }

    // The app with its feed on `server`, links opened by xdg-open (the fake one).
    void start(HostileServer& server, const List& more = {}) {
        AppOptions o;
        o.sets = {"adConfigHost=" + server.base() + "/good",
                  "adFeedHost=" + server.base() + "/good"};
        o.sets.insert(o.sets.end(), more.begin(), more.end());
        o.links = [this](pl::Log& log) {
            auto opener = std::make_unique<pl::XdgLinkOpener>(log);
            xdg_ = opener.get();
            return opener;
        };
        app_ = std::make_unique<AppHarness>(dir_, std::move(o));
        log_ = std::make_unique<pl::LogCapture>(app_->engine().log());
    }

    // Presses and releases a finger on the shown UI object `name`.
    void tap(const std::string& name) {
        pl::GameObject* o = app_->engine().find(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        pl::Vec2 at;
        ASSERT_TRUE(pl::UiEvents::screenCentreOf(*o, at)) << name;
        auto& input = app_->engine().services().get<pl::Input>();
        input.feedTouch(0, pl::TouchPhase::Began, at.x, at.y);
        app_->run(1.0 / 60, false);
        input.feedTouch(0, pl::TouchPhase::Ended, at.x, at.y);
        app_->run(2.0 / 60, false);
    }

    // A grown-up answers the gate that an allowed link brings up; a refused link brings none.
    void passGate() {
        pl::GameObject* holder = app_->engine().findWithTag("parentalGate");
        ParentalGate* gate = holder ? holder->getComponent<ParentalGate>() : nullptr;
        ASSERT_NE(gate, nullptr);
        if (gate->IsShown()) tap("ParentalGateAnswer" + std::to_string(gate->current().right));
    }

    // Past the launch's app-open ad (it closes by itself) and through the first-opening
    // screen's start button, which reloads the scene, as a player starts.
    void openApp() {
        app_->run(4.0, false);
        tap("StartButton");
        app_->run(0.5, false);
        ASSERT_EQ(app_->engine().find("StartButton"), nullptr);
    }

    // Waits until the fake has written `lines` lines and every handler has been reaped.
    List waitForRecord(std::size_t lines) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline &&
               (recorded(record_).size() < lines || xdg_->running() > 0))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a late extra one shows
        return recorded(record_);
    }

    fs::path dir_, record_;
    std::string oldPath_;
    std::unique_ptr<AppHarness> app_;
    std::unique_ptr<pl::LogCapture> log_;
    pl::XdgLinkOpener* xdg_ = nullptr;
};

// Refused and allowed links interleaved, the allowed ones spread through the list.
List mixedLinks() {
    List links = hostileLinks();
    List out;
    for (std::size_t i = 0; i < links.size(); ++i) {
        out.push_back(links[i]);
        if (i % 3 == 1 && i / 3 < kAllowed.size()) out.push_back(kAllowed[i / 3]);
    }
    for (std::size_t k = (links.size() + 1) / 3; k < kAllowed.size(); ++k)
        out.push_back(kAllowed[k]);
    return out;
}

TEST_F(HostileLinks, OnlyAllowedLinksReachXdgOpenAsOneArgument) {
    const List links = mixedLinks();
    ASSERT_EQ(links.size(), hostileLinks().size() + kAllowed.size());
    // A feed lists a few interstitials at most: the links come a feed's worth at a time, the
    // next feed read when the previous one has been gone through.
    const auto perFeed = static_cast<std::size_t>(kMaxAdFeedPictures);
    auto feedOf = [&](std::size_t first) {
        const List part(
            links.begin() + static_cast<std::ptrdiff_t>(first),
            links.begin() + static_cast<std::ptrdiff_t>(std::min(links.size(), first + perFeed)));
        const List pictures(part.size(), "missing.png");  // no picture needed for a link
        return "{\"com.pellora.animals3d\":{\"gecisImg\":" + jsonList(pictures) +
               ",\"gecisUrl\":" + jsonList(part) +
               ",\"gecisRefreshSayisi\":" + jsonList(List(part.size(), "0")) +
               ",\"gecisRandom\":0}}";
    };
    HostileServer server;
    server.page("adManager.txt", "{}");
    server.page("quelvoAd.txt", feedOf(0));
    start(server);
    openApp();
    QuelvoAdManager* qv = app_->quelvo();
    ASSERT_TRUE(qv && qv->isGecisLoaded);

    // Each showing moves on to the next interstitial (a count of 0 is reached at once), so
    // every link comes up once; its "Get" control opens it, "X" closes the interstitial.
    List expected;
    std::vector<bool> seen(links.size(), false);
    for (std::size_t first = 0; first < links.size(); first += perFeed) {
        if (first > 0) {
            server.page("quelvoAd.txt", feedOf(first));
            qv->LoadInterstitial();
            const std::string head = links[first];
            for (int i = 0; i < 600 && (qv->AdGecisUrls.empty() || qv->AdGecisUrls[0] != head); ++i)
                app_->run(0.05, false);
        }
        const std::size_t count = std::min(perFeed, links.size() - first);
        ASSERT_EQ(qv->AdGecisUrls.size(), count);
        for (std::size_t n = 0; n < count; ++n) {
            qv->ShowInterstitial();
            app_->run(1.0 / 60, false);
            const int index = qv->aktifGecisIndex;
            ASSERT_GE(index, 0);
            ASSERT_LT(index, static_cast<int>(count));
            const std::size_t at = first + static_cast<std::size_t>(index);
            seen[at] = true;
            tap("AdsOpen");
            passGate();
            if (pl::isAllowedLink(links[at])) expected.push_back(links[at]);
            tap("AdsClose");
            ASSERT_FALSE(qv->IsInterstitialOpen());
        }
    }
    for (std::size_t i = 0; i < links.size(); ++i)
        EXPECT_TRUE(seen[i]) << "link " << i << " never came up";
    ASSERT_EQ(expected.size(), kAllowed.size());

    List lines = waitForRecord(expected.size());
    ASSERT_EQ(lines.size(), expected.size()) << "a refused link started a handler";
    // Handlers started a frame apart may write their lines in either order.
    List wanted;
    for (const std::string& link : expected)
        wanted.push_back("1 " + hex(link));
    std::sort(lines.begin(), lines.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(lines, wanted);
    EXPECT_EQ(xdg_->running(), 0);
    // The empty link opens nothing and says nothing; every other refused one is logged.
    int refused = 0;
    for (const std::string& l : log_->lines())
        if (l.starts_with("qv: link ignored (")) ++refused;
    EXPECT_EQ(refused, static_cast<int>(hostileLinks().size()) - 1);
    EXPECT_FALSE(fs::exists("/tmp/pellora-pwned"));
}

TEST_F(HostileLinks, TheBannerPathRefusesTheSameLinks) {
    const List links = {"javascript:alert(1)",       kAllowed[0],
                        "-https://example.com/",     kAllowed[1],
                        "https://example.com/$(id)", "smb://evil.example/share"};
    HostileServer server;
    server.page("adManager.txt", "{}");
    server.page(
        "quelvoAd.txt",
        "{\"com.pellora.animals3d\":{\"bannerImg\":" + jsonList(List(links.size(), "missing.png")) +
            ",\"bannerUrl\":" + jsonList(links) + ",\"bannerRefreshSecond\":" +
            jsonList(List(links.size(), "60")) + ",\"bannerRandom\":0}}");
    // Only the in-house banner, so that the mediation puts it up and keeps AdMob's hidden.
    start(server, {"reklamFirmalariBanner=qv"});
    openApp();
    QuelvoAdManager* qv = app_->quelvo();
    ASSERT_TRUE(qv && qv->isBannerLoaded);
    qv->aktifBannerIndex = static_cast<int>(links.size()) - 1;  // the next one is banner 0
    app_->app()->BannerReklamGoster();
    for (std::size_t n = 0; n < links.size(); ++n) {
        qv->SonrakiBannereGec();
        ASSERT_EQ(qv->aktifBannerIndex, static_cast<int>(n));
        tap("QuelvoBanner");
        passGate();
    }
    const List lines = waitForRecord(2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(sorted(lines), recordsOf({kAllowed[0], kAllowed[1]}));
}

}  // namespace
}  // namespace pellora::proof
