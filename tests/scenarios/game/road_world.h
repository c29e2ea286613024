#pragma once
// The app as the player runs it headless: the player's services (the preference store on
// SQLite in `dataDir`), the build list and "SampleScene", driven by taps on named widgets and on
// points of the 3D view, as a user would.

#include <gtest/gtest.h>

#include <string>

#include "ads/AdsManager.h"
#include "app/AppManager.h"
#include "game/Fish2.h"
#include "game/OyunYoneticisi.h"
#include "game/SelectPlanePlacer.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_events.h"
#include "player/services_setup.h"
#include "player/settings_file.h"
#include "scenes/build_list.h"

namespace pellora::test {

class RoadWorld {
  public:
    static constexpr float kFrame = 1 / 30.0f;

    explicit RoadWorld(const std::string& dataDir) : logs(engine.log()) {
        engine.log().setStderr(false);
        engine.screen().width = 1080;
        engine.screen().height = 2340;
        ServiceSetup setup;
        setup.headless = true;
        setup.dataDir = dataDir;
        services = installServices(engine, defaultSettings(), setup);
        registerBuildList(engine);
        engine.loadSceneNow(0);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrame);
    }
    // Frames until `done` holds; false after `seconds` of game time.
    template <class Pred>
    bool runUntil(Pred done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            engine.frame(kFrame);
        }
        return done();
    }

    pl::GameObject* obj(const std::string& name) const { return engine.findAny(name); }
    bool shown(const std::string& name) const {
        pl::GameObject* o = obj(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& name) const {
        pl::GameObject* o = obj(name);
        pl::Text* t = o ? o->getComponent<pl::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }

    // Press and release at the centre of the shown widget `name`, once nothing covers it (the
    // wait panel shows for a while after every interstitial request).
    bool tap(const std::string& name) {
        closeAds();
        frames(1);  // widgets shown by the last tap are laid out at the next frame's start
        pl::GameObject* o = engine.find(name);
        pl::Vec2 at;
        if (!o || !pl::UiEvents::screenCentreOf(*o, at)) return false;
        const pl::Ref<pl::GameObject> target(o);
        if (!runUntil([&] { return target && uncovered(*target, at); }, 3)) return false;
        touchAt(at);
        return true;
    }
    // Like a user, closes an interstitial that an ad request brought up (or waits for a
    // simulated network's ad to close by itself).
    void closeAds() {
        AppManager& app = *engine.findWithTag("appObj")->getComponent<AppManager>();
        for (int i = 0; i < 600 && (app.gecisReklamiAcikMi || shown("AdsCanvas")); ++i) {
            pl::GameObject* close = engine.find("AdsClose");
            pl::Vec2 at;
            if (close && pl::UiEvents::screenCentreOf(*close, at) && uncovered(*close, at))
                touchAt(at);
            else
                frames(1);
        }
    }
    // True when the pointer at `at` would reach `o` (or a widget inside it).
    bool uncovered(const pl::GameObject& o, pl::Vec2 at) {
        const pl::GameObject* hit = pl::UiEvents::raycast(engine, at);
        return hit && (hit == &o || hit->isChildOf(o));
    }
    // Press and release at screen point `at` (pixels, origin bottom left).
    void touchAt(pl::Vec2 at) {
        runUntil([&] { return !shown("WaitPanel"); }, 3);
        input().feedTouch(7, pl::TouchPhase::Began, at.x, at.y);
        frames(1);
        input().feedTouch(7, pl::TouchPhase::Ended, at.x, at.y);
        frames(1);
    }
    // Past the loading canvas and the first-opening screen's start, to the play screen.
    void openApp() {
        ASSERT_TRUE(runUntil([&] { return !shown("AcilisLoadingCanvas"); }, 12));
        if (shown("IlkAcilis")) {
            ASSERT_TRUE(runUntil([&] { return shown("StartButton"); }, 3));
            ASSERT_TRUE(tap("StartButton"));
            frames(3);
        }
        ASSERT_TRUE(runUntil([&] { return !shown("AcilisLoadingCanvas"); }, 12));
        ASSERT_FALSE(shown("IlkAcilis"));
        ASSERT_TRUE(shown("MainMenuPanel"));
    }

    pl::Input& input() { return engine.services().get<pl::Input>(); }
    pl::Prefs& prefs() { return *services.hooks.prefs; }
    OyunYoneticisi& screen() {
        return *engine.findWithTag("sceneObj")->getComponent<OyunYoneticisi>();
    }
    SelectPlanePlacer& placer() {
        return *engine.findWithTag("selectPlane")->getComponent<SelectPlanePlacer>();
    }
    int interstitialRequests() {
        return engine.findWithTag("appObj")->getComponent<AppManager>()->reklamsayisi;
    }
    bool rewardedReady() {
        return engine.findWithTag("sceneObj")
            ->getComponent<AdsManager>()
            ->SetTotalOdulluReklamDurumu();
    }
    pl::Camera& camera() { return *pl::Camera::main(engine); }

    pl::Engine engine;
    pl::LogCapture logs;
    PlayerServices services;
};

}  // namespace pellora::test
