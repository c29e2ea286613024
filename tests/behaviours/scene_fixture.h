#pragma once
// The app's scenes on an engine with the real services: the preference store on a SQLite file
// in a fresh folder, input, the user-interface events, tweens and audio into a recording
// device. Taps and holds go through the input service like a finger's.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/audio/audio.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/engine.h"
#include "platform/core/settings.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_events.h"
#include "scenes/build_list.h"

namespace pellora::test {

struct SceneWorld : ::testing::Test {
    std::filesystem::path dir;
    pl::Log storeLog;  // outlives every engine of the test
    std::unique_ptr<pl::Engine> engine;
    std::unique_ptr<pl::LogCapture> logs;
    pl::Input* input = nullptr;
    pl::RecordingBackend* sound = nullptr;

    SceneWorld() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("pellora-scene-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        storeLog.setStderr(false);
        start();
    }
    ~SceneWorld() override {
        logs.reset();
        engine.reset();
        std::filesystem::remove_all(dir);
    }

    // A fresh run of the app on the same store file: a new engine with every scene registered.
    void start() {
        logs.reset();
        engine.reset();
        engine = std::make_unique<pl::Engine>();
        engine->log().setStderr(false);
        logs = std::make_unique<pl::LogCapture>(engine->log());
        engine->services().add<pl::Prefs>(
            pl::SqlitePrefs::open((dir / "prefs.sqlite").string(), storeLog));
        engine->services().add(std::make_unique<pl::Settings>());
        input = &engine->addSystemService(std::make_unique<pl::Input>(engine->log()));
        engine->addSystemService(std::make_unique<pl::UiEvents>());
        engine->addSystemService(std::make_unique<pl::Tweens>(*engine));
        auto backend = std::make_unique<pl::RecordingBackend>();
        sound = backend.get();
        engine->addSystemService(std::make_unique<pl::Audio>(*engine, std::move(backend)));
        registerBuildList(*engine);
    }

    pl::Prefs& prefs() { return engine->services().get<pl::Prefs>(); }
    void frames(int n, float dt = 1 / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine->frame(dt);
    }
    // The centre of shown UI object `name` in screen pixels; a test failure when it is not shown.
    pl::Vec2 centreOf(const std::string& name) {
        pl::Vec2 c{-1, -1};
        pl::GameObject* o = engine->find(name);
        EXPECT_TRUE(o && pl::UiEvents::screenCentreOf(*o, c)) << name << " is not shown";
        return c;
    }
    // Presses the shown UI object `name` with a finger (and keeps it down).
    void press(const std::string& name) {
        const pl::Vec2 c = centreOf(name);
        input->feedTouch(0, pl::TouchPhase::Began, c.x, c.y);
        frames(1);
    }
    // Lifts the finger over `name`.
    void release(const std::string& name) {
        const pl::Vec2 c = centreOf(name);
        input->feedTouch(0, pl::TouchPhase::Ended, c.x, c.y);
        frames(1);
    }
    void tap(const std::string& name) {
        press(name);
        release(name);
    }
};

}  // namespace pellora::test
