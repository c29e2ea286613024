/*
 * Chooses an attitude source from the setting and samples it once per poll. `update` advances the
 * source before reading it, and the stored result is what callers see until the next update.
 */
#include "platform/device/gyroscope.h"

#include <cassert>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/gyroscope_sources.h"
#include "platform/device/internal/gyroscope_gamepad.h"
#include "platform/device/internal/gyroscope_view.h"
#ifdef __EMSCRIPTEN__
#include "platform/device/web_gyroscope.h"
#endif

namespace pl {

Gyroscope::Gyroscope(std::unique_ptr<GyroSource> source) : source_(std::move(source)) {
    assert(source_ && "Gyroscope needs a source: makeGyroSource or a ScriptedGyro");
}

void Gyroscope::pollHost(Engine& engine) {
    // Unscaled time keeps steering speed independent of the game's time scale.
    update(engine.time().unscaledDeltaTime());
}

void Gyroscope::update(float dt) {
    // The source advances even while disabled, so turns fed meanwhile don't pile up and show from
    // the first enabled poll.
    source_->update(dt);
    attitude_ = enabled_ && source_->supported() ? source_->attitude() : Quat{};
}

namespace {
// Headless runs hold the phone up, looking a little down at the floor ahead, so that pictures
// of a run show the scene; tests script other attitudes.
std::unique_ptr<GyroSource> heldUp() {
    auto g = std::make_unique<ScriptedGyro>();
    g->setAttitude(attitudeForView(viewFromYawPitch(0, -30)));
    return g;
}
}  // namespace

std::unique_ptr<GyroSource> makeGyroSource(std::string_view setting, bool headless, Log& log) {
    if (setting == "scripted") return heldUp();
    if (setting == "none") return std::make_unique<NoGyro>();
    if (setting == "mouse") return std::make_unique<MouseKeysGyro>();
#ifndef __EMSCRIPTEN__
    if (setting == "gamepad") return makeGamepadGyro(log, nullptr);
#endif
    if (setting != "auto" && !setting.empty())
        log.write("gyroscope: unknown gyroscope setting \"" + std::string(setting) +
                  "\"; using auto");
    // Named sources were matched above, so "mouse" holds even in a headless run.
    if (headless) return heldUp();
#ifdef __EMSCRIPTEN__
    return makeBrowserGyro(log);
#else
    return makeGamepadGyro(log, std::make_unique<MouseKeysGyro>());
#endif
}

}  // namespace pl
