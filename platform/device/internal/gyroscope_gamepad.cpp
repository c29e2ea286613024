/*
 * Steers the view from a gamepad's motion sensors and leaves it to an optional fallback source
 * while no suitable pad is open. Each update runs the fallback, checks that the pad is still
 * attached, looks for one at intervals if there is none, and feeds both sensor readings to the
 * fusion filter. The filter holds a view rotation, so attitude() converts it to the phone's form
 * on the way out. Drag, turn and key input goes to the fallback even while a pad steers.
 */
#include "platform/device/internal/gyroscope_gamepad.h"

#include <SDL.h>

#include <string>

#include "platform/core/log.h"
#include "platform/device/internal/gyroscope_fusion.h"
#include "platform/device/internal/gyroscope_view.h"

namespace pl {

namespace {

class GamepadGyro : public GyroSource {
  public:
    GamepadGyro(Log& log, std::unique_ptr<GyroSource> fallback)
        : log_(log), fallback_(std::move(fallback)) {
        initialised_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0;
        if (!initialised_)
            log_.write(std::string("gyroscope: no game controllers: ") + SDL_GetError());
    }
    ~GamepadGyro() override {
        // The pad has to be closed before the subsystem that owns it shuts down.
        close();
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    }

    bool supported() const override {
        return pad_ != nullptr || (fallback_ && fallback_->supported());
    }

    void update(float dt) override {
        // Comes before the early returns, so the fallback keeps running when SDL failed to start
        // or a pad is steering.
        if (fallback_) fallback_->update(dt);
        if (!initialised_) return;
        // With controller events enabled, SDL's event loop refreshes the pad state; otherwise it
        // has to be polled here.
        if (SDL_GameControllerEventState(SDL_QUERY) != SDL_ENABLE) SDL_GameControllerUpdate();
        if (pad_ && !SDL_GameControllerGetAttached(pad_)) {
            log_.write("gyroscope: the gamepad went away");
            close();
        }
        if (!pad_) {
            // Starts at 0, so the first update scans at once; later scans wait until a second of
            // dt has been used up.
            scanIn_ -= dt;
            if (scanIn_ > 0) return;
            scanIn_ = 1.0f;
            open();
            if (!pad_) return;
        }
        float rates[3] = {}, accel[3] = {};
        if (SDL_GameControllerGetSensorData(pad_, SDL_SENSOR_GYRO, rates, 3) != 0) return;
        if (SDL_GameControllerGetSensorData(pad_, SDL_SENSOR_ACCEL, accel, 3) != 0) return;
        fusion_.update({rates[0], rates[1], rates[2]}, {accel[0], accel[1], accel[2]}, dt);
    }

    Quat attitude() const override {
        if (pad_) return attitudeForView(fusion_.view());
        return fallback_ ? fallback_->attitude() : Quat{};
    }
    std::string describe() const override {
        return pad_ ? "gamepad" : (fallback_ ? fallback_->describe() : "gamepad (none)");
    }
    void feedDrag(float dx, float dy) override {
        if (fallback_) fallback_->feedDrag(dx, dy);
    }
    void feedTurn(float yaw, float pitch) override {
        if (fallback_) fallback_->feedTurn(yaw, pitch);
    }
    void feedKey(std::string_view name, bool down) override {
        if (fallback_) fallback_->feedKey(name, down);
    }

  private:
    void open() {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* pad = SDL_GameControllerOpen(i);
            if (!pad) continue;
            // SDL leaves sensors off until asked, so both must be present and switch on; a pad
            // that fails any step is closed below and the next one tried.
            if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_GYRO) &&
                SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL) &&
                SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_GYRO, SDL_TRUE) == 0 &&
                SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
                pad_ = pad;
                // Drops the heading reached with an earlier pad.
                fusion_.reset();
                const char* name = SDL_GameControllerName(pad);
                log_.write(std::string("gyroscope: steering with the gamepad ") +
                           (name ? name : "(unnamed)"));
                return;
            }
            SDL_GameControllerClose(pad);
        }
    }
    void close() {
        if (pad_) SDL_GameControllerClose(pad_);
        pad_ = nullptr;
    }

    Log& log_;
    std::unique_ptr<GyroSource> fallback_;
    bool initialised_ = false;
    SDL_GameController* pad_ = nullptr;
    float scanIn_ = 0;
    GyroFusion fusion_;
};

}  // namespace

std::unique_ptr<GyroSource> makeGamepadGyro(Log& log, std::unique_ptr<GyroSource> fallback) {
    return std::make_unique<GamepadGyro>(log, std::move(fallback));
}

}  // namespace pl
