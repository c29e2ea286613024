/*
 * Puts services into an engine, loads the app shell scene and moves it forward frame by frame
 * while tests wait on conditions, tap objects or close ads. The engine owns the services; admob,
 * chartboost, clock and links are borrowed pointers taken as each one is handed over. Settings go
 * in first and the scene is loaded last, after the services. Free helpers build on AdWorld to get
 * past the launch ad, answer the gate and fill the server's pages.
 */
#include "tests/ads/ad_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/audio/audio.h"
#include "platform/audio/recording_backend.h"
#include "platform/device/identity.h"
#include "platform/input/input.h"
#include "platform/net/http_service.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_events.h"
#include "scenes/sample_scene.h"

namespace pellora::test {

AdWorld::AdWorld(FixtureOptions options) {
    engine.log().setStderr(false);
    logs = std::make_unique<pl::LogCapture>(engine.log());
    auto settings = std::make_unique<pl::Settings>();
    settings->set("packageId", kPackage);
    settings->set("adConfigHost", server.base());
    settings->set("adFeedHost", server.base());
    settings->setList("reklamFirmalariGecis", options.gecis);
    settings->setList("reklamFirmalariOdullu", options.odullu);
    settings->setList("reklamFirmalariBanner", options.banner);
    settings->set("reklamsayisi", "0");
    settings->set("admobAppOpenId", "ca-app-pub-1234567890123456/1000000001");
    settings->set("admobBannerId", "ca-app-pub-1234567890123456/1000000002");
    settings->set("admobInterstitialId", "ca-app-pub-1234567890123456/1000000003");
    settings->set("admobRewardedId", "ca-app-pub-1234567890123456/1000000004");
    std::vector<std::string> devices;
    // Each id is 31 letters and a digit. The digit is i % 10, so entries 10 and 11 repeat entries
    // 0 and 1: twelve entries, ten different ids.
    for (int i = 0; i < 12; ++i)
        devices.push_back(std::string(31, 'A') + static_cast<char>('0' + i % 10));
    settings->setList("testDevices", devices);
    engine.services().add(std::move(settings));
    engine.services().add(std::make_unique<pl::AppIdentity>(pl::AppIdentity{kPackage}));
    // The clock is handed over as a pl::Clock, so the typed pointer that tests advance it with is
    // taken before the move.
    auto fake =
        std::make_unique<pl::FakeClock>(pl::Clock::TimePoint{} + std::chrono::hours(24 * 365 * 50));
    clock = fake.get();
    engine.services().add<pl::Clock>(std::move(fake));
    auto recorder = std::make_unique<pl::RecordingLinkOpener>(engine.log());
    links = recorder.get();
    engine.services().add<pl::LinkOpener>(std::move(recorder));
    engine.addSystemService(std::make_unique<pl::Input>(engine.log()));
    engine.addSystemService(std::make_unique<pl::UiEvents>());
    engine.addSystemService(
        std::make_unique<pl::Audio>(engine, std::make_unique<pl::RecordingBackend>()));
    http_ = &engine.addSystemService(std::make_unique<pl::HttpService>(engine.log())).client();
    admob = &engine.addSystemService(std::make_unique<pl::MobileAds>(engine, options.behaviour));
    chartboost =
        &engine.addSystemService(std::make_unique<pl::Chartboost>(engine, options.behaviour));

    // Scene index 0, loaded below, is this one, so it has to stay the first scene registered.
    engine.registerScene("SampleScene", [](pl::Engine& e) {
        buildAppShell(e);
        // The play screen's object: the facade's home and the points that rewards reach.
        pl::GameObject& scene = e.createObject("PlayScene");
        scene.setTag("sceneObj");
        scene.addComponent<PuanManager>();
        scene.addComponent<AdsManager>();
        finishAppShell(e);
    });
    engine.registerScene("Garaj", [](pl::Engine& e) { e.createObject("GarajRoot"); });
    if (options.buildScene) engine.loadSceneNow(0);
}

// Clears the engine while the log capture and the server still exist; the members then go in
// reverse order, the server last.
AdWorld::~AdWorld() {
    engine.clear();
}

// Needs the scene to be loaded: with buildScene false, load it before calling this or the three ad
// manager getters below, which start from the same object.
AppManager& AdWorld::app() const {
    pl::GameObject* o = engine.findWithTag("appObj");
    EXPECT_NE(o, nullptr) << "no application object";
    return *o->getComponent<AppManager>();
}

AdmobManager& AdWorld::admobManager() const {
    return *app().gameObject().getComponent<AdmobManager>();
}

ChartboostManager& AdWorld::chartboostManager() const {
    return *app().gameObject().getComponent<ChartboostManager>();
}

QuelvoAdManager& AdWorld::quelvo() const {
    return *app().gameObject().getComponent<QuelvoAdManager>();
}

ParentalGate& AdWorld::gate() const {
    pl::GameObject* o = engine.findWithTag("parentalGate");
    EXPECT_NE(o, nullptr) << "no grown-up gate";
    return *o->getComponent<ParentalGate>();
}

// Gives null instead of a test failure when no object has the tag, as before the scene is loaded.
PuanManager* AdWorld::puan() const {
    pl::GameObject* o = engine.findWithTag("sceneObj");
    return o ? o->getComponent<PuanManager>() : nullptr;
}

// While a transfer is under way a frame lasts its duration on the wall clock too, so a download
// takes as many game seconds as it takes seconds, however loaded the machine.
void AdWorld::paceWhileTransfersRun(float dt) const {
    if (http_->activeCount() > 0) std::this_thread::sleep_for(std::chrono::duration<float>(dt));
}

void AdWorld::run(float seconds, float dt) {
    // Rounds to the nearest count, so a quotient just under a whole number loses no frame: 1.5 /
    // 0.05 gives 30. Even 0 seconds runs one frame.
    const int n = std::max(1, static_cast<int>(seconds / dt + 0.5f));
    for (int i = 0; i < n; ++i) {
        paceWhileTransfersRun(dt);
        engine.frame(dt);
    }
}

// The condition is asked before each frame and once more after the last, so one that already holds
// costs no frame, and a callback may also sample state frame by frame.
bool AdWorld::runUntil(const std::function<bool()>& done, float maxSeconds, float dt) {
    for (float t = 0; t < maxSeconds; t += dt) {
        if (done()) return true;
        paceWhileTransfersRun(dt);
        engine.frame(dt);
    }
    return done();
}

void AdWorld::settleHttp() {
    // A frame at a time without moving game time on much; 30 s of real time are a guard
    // against a hang, far beyond what load adds to a loopback transfer.
    for (int i = 0; i < 30000; ++i) {
        engine.frame(0.001f);
        if (http_->activeCount() == 0) {
            // An answer handled in the last frame may have started another transfer, so one more
            // frame has to find none under way.
            engine.frame(0.001f);
            if (http_->activeCount() == 0) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "HTTP transfers did not finish";
}

void AdWorld::tapClose() {
    pl::GameObject* close = engine.find("TestAdClose");
    ASSERT_NE(close, nullptr) << "no test ad is shown";
    close->getComponent<pl::Button>()->onClick.invoke(engine, "test");
}

bool AdWorld::tap(const std::string& name) {
    return hold(name, 0);
}

// Press and release are fed before separate frames so that each is seen on its own. With seconds =
// 0 the loop runs no frame, leaving one for the press and two after the release.
bool AdWorld::hold(const std::string& name, float seconds) {
    pl::GameObject* o = engine.find(name);
    pl::Vec2 at;
    if (!o || !pl::UiEvents::screenCentreOf(*o, at)) return false;
    auto& input = engine.services().get<pl::Input>();
    input.feedTouch(0, pl::TouchPhase::Began, at.x, at.y);
    engine.frame(1.0f / 60);
    for (float t = 0; t < seconds; t += 1.0f / 60)
        engine.frame(1.0f / 60);
    input.feedTouch(0, pl::TouchPhase::Ended, at.x, at.y);
    engine.frame(1.0f / 60);
    engine.frame(1.0f / 60);
    return true;
}

std::string configFor(const std::string& package, const std::string& memberJson) {
    return "{\"" + package + "\": " + memberJson + "}";
}

}  // namespace pellora::test

namespace pellora::test {

void passLaunchAd(AdWorld& w) {
    ASSERT_TRUE(w.runUntil([&] { return w.admob->fullScreenAdShowing(); }))
        << "the launch app-open ad never showed";
    w.tapClose();
    w.run(1.5f);
    w.settleHttp();
}

bool answerGate(AdWorld& w) {
    ParentalGate& gate = w.gate();
    if (!gate.IsShown()) return false;
    gate.Answer(gate.current().right);
    return true;
}

void serveFeed(AdWorld& w, const std::string& memberJson) {
    w.server.set("/quelvoAd.txt", configFor(kPackage, memberJson));
    // Red is 20 * i, from 0 to 180, so the ten pictures differ in colour: picture 3 has red 60.
    for (int i = 0; i < 10; ++i)
        w.server.set("/pic/" + std::to_string(i) + ".png",
                     pngBytes(4, 4, static_cast<unsigned char>(20 * i), 100, 200));
}

}  // namespace pellora::test
