/*
 * Builds a complete headless app in the constructor and then steps it from the test's own thread.
 * Set-up runs from settings to engine, services, host and scene list, and the first scene is
 * loaded last because its objects may need everything before it. Time moves only through frame(),
 * which run() repeats and which gathers the timings that slowFrames() reports. The application
 * object is looked up by tag on each call, so no pointer to it is kept here.
 */
#include "tests/proof/app_harness.h"

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "ads/QuelvoAdManager.h"
#include "app/AppManager.h"
#include "content/generator/creature_factory.h"
#include "platform/device/links.h"
#include "platform/net/http_service.h"
#include "player/services_setup.h"
#include "player/settings_file.h"
#include "scenes/build_list.h"
#include "scenes/play_screen.h"

namespace pellora::proof {

AppHarness::AppHarness(const std::filesystem::path& dir, AppOptions options) {
    pl::Settings settings = defaultSettings();
    std::string error;
    // This also fails for a value of the wrong type or out of range, not just for an unknown key.
    const bool applied = applySettingOverrides(options.sets, settings, error);
    assert(applied && "AppHarness: a setting override names an unknown key");
    (void)applied;

    pl::EngineConfig config;
    config.seed = options.seed;
    engine_ = std::make_unique<pl::Engine>(config);
    // Setting PELLORA_PROOF_LOG to any value, even an empty one, keeps the log on standard error
    // despite `quiet`.
    if (options.quiet && !std::getenv("PELLORA_PROOF_LOG")) engine_->log().setStderr(false);
    engine_->screen().width = 1080;
    engine_->screen().height = 2340;
    // Registered first, so the player's set-up keeps them.
    if (options.limits)
        engine_->addSystemService(
            std::make_unique<pl::HttpService>(engine_->log(), *options.limits));
    if (options.links) engine_->services().add<pl::LinkOpener>(options.links(engine_->log()));

    ServiceSetup setup;
    setup.headless = true;
    setup.dataDir = dir.string();
    installServices(*engine_, settings, setup);
    pl::HeadlessOptions ho;
    ho.frameDuration = 1.0f / 60;
    ho.useGl = false;
    host_ = std::make_unique<pl::HeadlessHost>(*engine_, ho);
    host_->start();
    registerBuildList(*engine_);
    // This has to come before the scene load, so that the scene starts with the chosen factory. 0
    // is a choice of its own; only a negative count leaves the player's.
    if (options.soundThreads >= 0) {
        CreatureFactoryOptions factory;
        factory.soundThreads = options.soundThreads;
        CreatureFactory::install(*engine_, play::playCatalogue(*engine_), std::move(factory));
    }
    engine_->loadSceneNow(0);
}

AppHarness::~AppHarness() {
    // The engine is emptied while the host still exists; the members then go in reverse order, the
    // host before the engine it refers to.
    engine_->clear();
}

double AppHarness::frame() {
    const auto start = std::chrono::steady_clock::now();
    engine_->frame(1.0f / 60);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (frames_ > 0 && ms > maxFrameMs_) maxFrameMs_ = ms;
    if (frames_ > 0) {
        // Keeps the eight slowest frames: add, sort with the largest first, drop the last. Equal
        // times are ordered by the higher frame number.
        slowest_.emplace_back(ms, frames_);
        std::sort(slowest_.begin(), slowest_.end(), std::greater<>());
        if (slowest_.size() > 8) slowest_.pop_back();
    }
    ++frames_;
    return ms;
}

void AppHarness::run(double seconds, bool paced) {
    // Adding 0.5 rounds to the nearest frame: 0.05 s gives 3.5, cut to 3. Without it, a product
    // just under a whole number would lose a frame.
    const int n = static_cast<int>(seconds * 60 + 0.5);
    auto tick = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) {
        frame();
        if (!paced) continue;
        // The next tick is counted from the previous one, not from now, so after a slow frame the
        // following ones start at once until the clock is caught up.
        tick += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(tick);
    }
}

std::string AppHarness::slowFrames(int count) const {
    std::string out;
    for (int i = 0; i < count && i < static_cast<int>(slowest_.size()); ++i) {
        out += "frame " + std::to_string(slowest_[i].second) + ": " +
               std::to_string(slowest_[i].first) + " ms; ";
    }
    return out;
}

AppManager* AppHarness::app() const {
    pl::GameObject* o = engine_->findWithTag("appObj");
    return o ? o->getComponent<AppManager>() : nullptr;
}

QuelvoAdManager* AppHarness::quelvo() const {
    pl::GameObject* o = engine_->findWithTag("appObj");
    return o ? o->getComponent<QuelvoAdManager>() : nullptr;
}

pl::HttpClient& AppHarness::http() const {
    return engine_->services().get<pl::HttpService>().client();
}

std::filesystem::path freshFolder(const std::string& what) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pellora-proof-" + what + "-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same number left, and also what an earlier call with
    // the same name in this process made.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace pellora::proof
