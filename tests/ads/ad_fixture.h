#pragma once
// An engine with the real services the ad components use: the HTTP client against an AdServer
// on 127.0.0.1, the simulated AdMob and Chartboost SDKs, a fake device clock, a recording link
// handler, user-interface events and audio, and the first scene's app shell built by the real
// scene builders. A stand-in PuanManager on "sceneObj" counts the rewards granted.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "ads/ChartboostManager.h"
#include "ads/QuelvoAdManager.h"
#include "app/AppManager.h"
#include "app/ParentalGate.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/device/clock.h"
#include "platform/device/links.h"
#include "platform/net/http_client.h"
#include "platform/sdk/admob_sdk.h"
#include "platform/sdk/chartboost_sdk.h"
#include "tests/ads/ad_server.h"

namespace pellora::test {

inline constexpr const char* kPackage = "com.pellora.test";

// Counts the rewards the ad adapters grant.
class PuanManager : public pl::ComponentOf<PuanManager> {
    PL_COMPONENT("PuanManager");

  public:
    int rewards = 0;
    void OdulluGecisIzlendi() { ++rewards; }
    const pl::OperationTable& operations() const override {
        static const pl::OperationTable table{
            pl::op("OdulluGecisIzlendi", &PuanManager::OdulluGecisIzlendi)};
        return table;
    }
};

struct FixtureOptions {
    pl::AdNetworkBehaviour behaviour;  // both networks
    std::vector<std::string> gecis{"admob", "chart", "qv"};
    std::vector<std::string> odullu{"admob", "chart"};
    std::vector<std::string> banner{"admob", "qv"};
    bool buildScene = true;  // load "SampleScene" at once
    FixtureOptions() {
        behaviour.loadDelaySeconds = 0.1f;
        behaviour.rewardSeconds = 0.5f;
        behaviour.autoCloseSeconds = 0;
    }
};

class AdWorld {
  public:
    explicit AdWorld(FixtureOptions options = {});
    ~AdWorld();

    AdServer server;  // before the engine: it outlives the engine's open connections
    pl::Engine engine;
    std::unique_ptr<pl::LogCapture> logs;
    pl::MobileAds* admob = nullptr;
    pl::Chartboost* chartboost = nullptr;
    pl::FakeClock* clock = nullptr;
    pl::RecordingLinkOpener* links = nullptr;

    // The components of the application object (the first copy).
    AppManager& app() const;
    AdmobManager& admobManager() const;
    ChartboostManager& chartboostManager() const;
    QuelvoAdManager& quelvo() const;
    PuanManager* puan() const;
    // The grown-up gate in front of every outbound link.
    ParentalGate& gate() const;

    // Runs frames of `dt` for `seconds` of frame time, letting transfers on 127.0.0.1 finish.
    void run(float seconds, float dt = 0.05f);
    // Runs frames until `done` holds (false after `maxSeconds` of frame time).
    bool runUntil(const std::function<bool()>& done, float maxSeconds = 30, float dt = 0.05f);
    // Runs frames until no HTTP transfer is under way.
    void settleHttp();
    // Closes the full-screen ad that is showing, as its close control would.
    void tapClose();
    // Presses and releases a finger at the centre of the shown UI object `name` (false when it
    // is not shown) and runs the frames that deliver the tap.
    bool tap(const std::string& name);
    // The same with the finger held `seconds` of frames before the release.
    bool hold(const std::string& name, float seconds);

  private:
    // While a transfer is under way, waits out the frame's duration on the wall clock.
    void paceWhileTransfersRun(float dt) const;

    pl::HttpClient* http_ = nullptr;
};

// A configuration document with one member for `package`.
std::string configFor(const std::string& package, const std::string& memberJson);

}  // namespace pellora::test

namespace pellora::test {

// Lets the launch app-open ad show and closes it; then waits out the second in which no
// app-open ad may show and lets the first loads answer.
void passLaunchAd(AdWorld& w);

// Answers the grown-up gate that a link tap brought up with its right answer (as a grown-up
// would); false when no gate is up.
bool answerGate(AdWorld& w);

// Serves the feed with `memberJson` for this app and a 4 x 4 picture at "/pic/N.png" for
// N in 0..9.
void serveFeed(AdWorld& w, const std::string& memberJson);

}  // namespace pellora::test
