/*
 * Builds a headless engine and, on request, the objects the play scene's components expect, wired
 * to each other by hand. The constructor registers the services; makeCamera, makePlane and
 * makeScreen then add layers, and the later two create the layer below when it is missing. Each
 * builder stores raw pointers in the fixture's fields, which stay null until it has run, and later
 * builders and tests read those fields. Creatures and the jewel template hang on what makePlane
 * made, so it has to run before them. Time moves when a test runs frames, which keeps timing
 * repeatable.
 */
#pragma once
// A small play world for the game's unit tests: an engine with the services the play scene uses
// (an in-memory preference store, input, user-interface events, physics, animation, audio on a
// recording backend, tweens) and builders for the camera, the plane, creatures and grids.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "app/AppManager.h"
#include "game/Fish2.h"
#include "game/HayvanSesCal.h"
#include "game/Jewel.h"
#include "game/NumberCounter.h"
#include "game/OyunYoneticisi.h"
#include "game/PanelManager.h"
#include "game/PlayAudioClip.h"
#include "game/PuanManager.h"
#include "game/SelectPlanePlacer.h"
#include "platform/animation/animator.h"
#include "platform/animation/internal/animation_system.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_objects.h"
#include "view/VirtualJoystick.h"

namespace pellora::test {

// Sixty frames make one second, so tests turn frame counts into times: 55 frames are about 0.92 s.
inline constexpr float kFrame = 1 / 60.0f;

// A clip of `seconds` of silence.
inline pl::AudioClipPtr quiet(const std::string& name, float seconds = 0.05f) {
    // The sample count is cut to a whole number: 0.05 s at 8000 samples per second gives 400
    // zeros.
    return pl::AudioClip::fromSamples(name, std::vector<float>(std::size_t(seconds * 8000)), 1,
                                      8000);
}

// Base of the game tests; gtest makes a new instance for each test, so no world state carries over
// from one to the next.
struct GameFixture : ::testing::Test {
    pl::Engine engine;
    // Declared after engine because it is built from the engine's log, and so it is also destroyed
    // before the engine.
    pl::LogCapture logs{engine.log()};
    // These point at services handed over to the engine in the constructor; the fixture must not
    // delete them.
    pl::MemoryPrefs* prefs = nullptr;
    pl::Input* input = nullptr;
    pl::RecordingBackend* sound = nullptr;
    pl::Tweens* tweens = nullptr;

    GameFixture() {
        engine.log().setStderr(false);
        // A portrait screen; touch positions in the tests are pixels of this size, so x 540 is the
        // middle column.
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        // The service is registered under its interface type, so the result is cast back to the
        // in-memory class the tests inspect.
        prefs = static_cast<pl::MemoryPrefs*>(
            &engine.services().add<pl::Prefs>(std::make_unique<pl::MemoryPrefs>()));
        input = &engine.addSystemService(std::make_unique<pl::Input>(engine.log()));
        engine.addSystemService(std::make_unique<pl::UiEvents>());
        engine.addSystemService(std::make_unique<pl::Physics>(engine));
        pl::AnimationSystem::install(engine);
        auto backend = std::make_unique<pl::RecordingBackend>();
        // Taken before the unique_ptr is moved into Audio. The move transfers ownership but leaves
        // the object where it is, so the pointer stays good for reading what was played.
        sound = backend.get();
        engine.addSystemService(std::make_unique<pl::Audio>(engine, std::move(backend)));
        tweens = &engine.addSystemService(std::make_unique<pl::Tweens>(engine));
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrame);
    }

    // ----- the world
    pl::GameObject* cam = nullptr;
    // Set by makePlane and null before it; makeScreen and makeCreature copy these pointers into
    // the components they build.
    pl::GameObject* sliderObj = nullptr;
    pl::GameObject* plane = nullptr;
    SelectPlanePlacer* placer = nullptr;
    pl::GameObject* kup = nullptr;
    pl::GameObject* ok = nullptr;
    pl::GameObject* rayplane = nullptr;

    // The camera at `pos` turned by `euler`, tagged "MainCamera".
    pl::GameObject& makeCamera(pl::Vec3 pos = {}, pl::Vec3 euler = {30, 0, 0}) {
        pl::Engine::BuildScope scope(engine);
        cam = &engine.createObject("Main Camera");
        // The tag is set besides the stored pointer, so the camera can be found either way.
        cam->setTag("MainCamera");
        cam->addComponent<pl::Camera>();
        cam->setPosition(pos);
        cam->setEulerAngles(euler);
        return *cam;
    }

    // The plane with its slider (at `sliderValue`), joystick, markers and tap surface.
    SelectPlanePlacer& makePlane(float sliderValue = 0.5f) {
        // A test that wants another camera position or angle calls makeCamera first; otherwise the
        // defaults, at the origin and pitched by 30 degrees, are used.
        if (!cam) makeCamera();
        pl::Engine::BuildScope scope(engine);
        pl::Canvas& canvas = pl::createCanvas(engine, "Canvas");
        sliderObj = &pl::createUiObject(engine, "Slider", canvas.gameObject()).gameObject();
        // Sets the start value without raising the slider's change notification.
        sliderObj->addComponent<pl::Slider>().setValueWithoutNotify(sliderValue);
        pl::GameObject& stick =
            pl::createUiObject(engine, "Joystick", canvas.gameObject()).gameObject();
        stick.addComponent<VirtualJoystick>();
        plane = &engine.createObject("SelectPlane");
        plane->setTag("selectPlane");
        auto& src = plane->addComponent<pl::AudioSource>();
        src.setPlayOnAwake(false);
        placer = &plane->addComponent<SelectPlanePlacer>();
        // The placer gets its references by hand here; its sceneObj is still missing and is filled
        // in by makeScreen.
        placer->cam = cam;
        placer->slider = sliderObj;
        placer->joystickobj = &stick;
        kup = &engine.createObject("kup");
        // The marker has to be kup's first child, since tests reach it as kup->child(0). It starts
        // hidden, like ok, so a test can see it being shown.
        engine.createObject("KupMarker", kup).setActive(false);
        ok = &engine.createObject("ok");
        ok->setActive(false);
        rayplane = &engine.createObject("rayplane");
        rayplane->setTag("rayplane");
        // A thin, wide slab that tap rays can hit; it is set 15 units below the origin, where the
        // default camera looks down on it.
        rayplane->addComponent<pl::BoxCollider>().size = {400, 0.2f, 400};
        rayplane->setPosition({0, -15, 0});
        return *placer;
    }

    // The jewel template under a hidden holder (copies are tagged "jewel" and carry Jewel).
    pl::GameObject& makeJewelTemplate() {
        pl::Engine::BuildScope scope(engine);
        pl::GameObject& holder = engine.createObject("Templates");
        // The hidden parent keeps the template out of play while the jewel's own active flag stays
        // set.
        holder.setActive(false);
        pl::GameObject& jewel = engine.createObject("Jewel", &holder);
        jewel.setTag("jewel");
        jewel.addComponent<Jewel>();
        // Needs a placer, so makePlane must have run before this.
        placer->prefObj = &jewel;
        return jewel;
    }

    // A state machine with bool parameters `params` (the first true by default) and one state
    // per parameter; states named in `moving` carry a PlayAudioClip with `stateSpeed`.
    static std::shared_ptr<pl::AnimatorController> machine(
        const std::vector<std::string>& params, const std::vector<std::string>& moving = {},
        float stateSpeed = 1, float length = 1) {
        auto k = std::make_shared<pl::AnimatorController>();
        // The first parameter starts true and the others false, so {"idle", "walk"} begins with
        // idle set.
        for (std::size_t i = 0; i < params.size(); ++i)
            k->addBool(params[i], i == 0);
        for (const std::string& p : params) {
            auto clip = std::make_shared<pl::AnimationClip>();
            clip->name = p;
            clip->length = length;
            auto& st = k->addState(p, clip);
            // A name in moving that matches no parameter has no effect. Each matching state gets
            // its own PlayAudioClip object, so states share no behaviour data.
            for (const std::string& m : moving)
                if (m == p) {
                    auto b = std::make_shared<PlayAudioClip>();
                    b->stateSpeed = stateSpeed;
                    st.behaviours.push_back(b);
                }
        }
        // Starts at 1 because the first state is the resting one. For {"idle", "walk", "eat"} this
        // adds four transitions: into walk and into eat when their parameter is true, and from
        // each back to idle when it is false again.
        for (std::size_t i = 1; i < params.size(); ++i) {
            auto& t = k->addTransition("", params[i]);
            t.conditions.push_back({params[i], pl::ConditionMode::If, 0});
            auto& back = k->addTransition(params[i], params[0]);
            back.conditions.push_back({params[i], pl::ConditionMode::IfNot, 0});
        }
        return k;
    }

    // A creature under the plane with Fish2 and, on its first child, an Animator running `k`.
    Fish2& makeCreature(const std::string& name, std::shared_ptr<pl::AnimatorController> k,
                        bool shown = false) {
        pl::Engine::BuildScope scope(engine);
        pl::GameObject& c = engine.createObject(name, plane);
        auto& f = c.addComponent<Fish2>();
        // Copies the fixture's current pointers, so the plane and camera must exist by now; one
        // made later would not reach this creature.
        f.selectPlaneObj = plane;
        f.kup = kup;
        f.ok = ok;
        f.cam = cam;
        // Distances from the camera to the near and far corners of the target triangle, then the
        // range from which the height above the surface is drawn.
        f.rmin = 20;
        f.rmax = 35;
        f.minheight = 1;
        f.maxheight = 4;
        // The model must stay the first child, because tests fetch the animator through child(0).
        pl::GameObject& model = engine.createObject("Model", &c);
        model.addComponent<pl::Animator>().setController(std::move(k));
        // Visibility is set last, when the references and the animator are in place.
        c.setActive(shown);
        // With a placer present the creature also joins its list, in the order of creation.
        if (placer) placer->animals.emplace_back(&c);
        return f;
    }

    // ----- the screen
    pl::GameObject* sceneObj = nullptr;
    // From here on the fields are set by makeScreen; a test that skips it finds null.
    OyunYoneticisi* oy = nullptr;
    PanelManager* panels = nullptr;
    PuanManager* points = nullptr;
    NumberCounter* counter = nullptr;
    pl::GameObject* gridAnimals = nullptr;
    pl::GameObject* gridFish = nullptr;
    AppManager* appM = nullptr;

    // Interstitial requests so far.
    int interstitials() const { return appM->reklamsayisi; }

    // One grid button: child 0 a picture, child 1 the lock overlay (shown), whose child 0 has a
    // child 0 with the price text.
    pl::GameObject& gridButton(pl::GameObject& grid, int k, int price) {
        pl::GameObject& b = engine.createObject("Button" + std::to_string(k), &grid);
        // The red channel marks the button's position, so button 5 has red 0.05 and a test can
        // tell whose picture was used.
        engine.createObject("Picture", &b).addComponent<pl::Image>().color =
            pl::Color(0.01f * static_cast<float>(k), 0, 0, 1);
        // Created after the picture so that it becomes child 1, the place locked() looks at.
        pl::GameObject& lock = engine.createObject("Lock", &b);
        pl::GameObject& tag = engine.createObject("PriceTag", &lock);
        engine.createObject("Price", &tag).addComponent<pl::Text>().text = std::to_string(price);
        return b;
    }

    // The root object with the screen's components; grids of `animals` and `fish` buttons
    // priced 100 x position; five panels.
    OyunYoneticisi& makeScreen(int animals = 39, int fish = 48) {
        // Makes the plane, and through it the camera, only if the test has not done so; the order
        // makeCamera, makePlane, makeScreen keeps a test's own settings.
        if (!plane) makePlane();
        pl::Engine::BuildScope scope(engine);
        sceneObj = &engine.createObject("PlayScene");
        sceneObj->setTag("sceneObj");
        oy = &sceneObj->addComponent<OyunYoneticisi>();
        panels = &sceneObj->addComponent<PanelManager>();
        points = &sceneObj->addComponent<PuanManager>();
        counter = &sceneObj->addComponent<NumberCounter>();
        auto& ads = sceneObj->addComponent<AdsManager>();
        // The application object counts the interstitial requests the facade forwards.
        pl::GameObject& app = engine.createObject("AppObject");
        app.setTag("appObj");
        appM = &app.addComponent<AppManager>();
        oy->adsM = &ads;
        oy->puanM = points;
        oy->selectPP = placer;
        oy->selectPlaneObj = plane;
        oy->sceneObj = sceneObj;
        // The link back from the placer, which could not be set in makePlane because the root
        // object did not exist.
        placer->sceneObj = sceneObj;
        for (int i = 0; i < 5; ++i)
            panels->panellerObj.emplace_back(&engine.createObject("Panel" + std::to_string(i)));
        // Nests panel, scroll and grid, and returns the outer and the inner object; the grid is
        // thus a grandchild of its panel.
        auto holder = [&](const char* panelName, const char* gridName) {
            pl::GameObject& panel = engine.createObject(panelName);
            pl::GameObject& scroll = engine.createObject("Scroll", &panel);
            return std::pair(&panel, &engine.createObject(gridName, &scroll));
        };
        auto [animalPanel, ag] = holder("AnimalPanel", "AnimalGrid");
        auto [fishPanel, fg] = holder("FishPanel", "FishGrid");
        gridAnimals = ag;
        gridFish = fg;
        // Prices start at zero: three buttons cost 0, 100 and 200.
        for (int k = 0; k < animals; ++k)
            gridButton(*ag, k, 100 * k);
        for (int k = 0; k < fish; ++k)
            gridButton(*fg, k, 100 * k);
        oy->animalPanelObj = animalPanel;
        oy->fishPanelObj = fishPanel;
        oy->gridObj = ag;
        oy->gridFishObj = fg;
        auto texted = [&](const char* name) {
            pl::GameObject& o = engine.createObject(name);
            o.addComponent<pl::Text>();
            return &o;
        };
        auto hidden = [&](const char* name) {
            pl::GameObject& o = engine.createObject(name);
            o.setActive(false);
            return &o;
        };
        oy->TxtCoinObj = texted("CoinText");
        // Both components write to the same coin text object, so a test can check one place for
        // either.
        points->TxtCoinObj = oy->TxtCoinObj;
        oy->UnlockPriceTxtObj = texted("UnlockPrice");
        oy->unlockPriceText = oy->UnlockPriceTxtObj->getComponent<pl::Text>();
        oy->UnlockPriceTxtFishObj = texted("UnlockPriceFish");
        oy->unlockPriceTextFish = oy->UnlockPriceTxtFishObj->getComponent<pl::Text>();
        oy->uiText = texted("Pending")->getComponent<pl::Text>();
        oy->ImgUnlockObj = hidden("ImgUnlock");
        oy->ImgAlertObj = hidden("ImgAlert");
        oy->unlockBtnObj = hidden("UnlockAdBtn");
        oy->ImgUnlockFishObj = hidden("ImgUnlockFish");
        oy->ImgAlertFishObj = hidden("ImgAlertFish");
        oy->unlockBtnFishObj = hidden("UnlockAdBtnFish");
        // Left active, unlike the hidden overlays and buttons around it.
        oy->takePhotoBtnObj = &engine.createObject("TakePhoto");
        oy->sliderObj = sliderObj;
        oy->getCoinBtnObj = hidden("GetCoin");
        oy->getCoinX2BtnObj = hidden("GetCoinX2");
        // Starts active so that a test can observe it being switched off, as the second counter
        // does at its end.
        oy->imgWinObj = &engine.createObject("Win");
        return *oy;
    }

    // ----- reading
    static bool locked(const pl::GameObject& grid, int k) {
        // Relies on the child order made by gridButton; k must be below the number of buttons the
        // grid was built with.
        return grid.child(k)->child(1)->activeSelf();
    }
    int countJewels() const { return static_cast<int>(engine.findAllWithTag("jewel").size()); }
};

}  // namespace pellora::test
