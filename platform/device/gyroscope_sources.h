#pragma once
// Gyroscope sources without a sensor: the scripted one of tests, the mouse-and-keys stand-in of
// the desktop player, and none.

#include <mutex>
#include <set>
#include <string>

#include "platform/device/gyroscope.h"

namespace pl {

// Reports what a test sets: the identity attitude and "supported" until told otherwise.
class ScriptedGyro : public GyroSource {
  public:
    void setAttitude(Quat q) { attitude_ = q.normalized(); }
    void setSupported(bool on) { supported_ = on; }

    bool supported() const override { return supported_; }
    void update(float) override {}
    Quat attitude() const override { return attitude_; }
    std::string describe() const override { return "scripted"; }

  private:
    Quat attitude_;
    bool supported_ = true;
};

// A device without a gyroscope.
class NoGyro : public GyroSource {
  public:
    bool supported() const override { return false; }
    void update(float) override {}
    Quat attitude() const override { return {}; }
    std::string describe() const override { return "none"; }
};

// The phone steered by hand: a drag with the steering button turns the view (right: to the
// right, up: tilting up), and so do the keys j / l (turn) and i / k (tilt) while held. The view
// starts facing +z, tilted down toward the floor as a phone is held. Attitudes are reported for
// the standard mounting (gyroscope_view.h).
class MouseKeysGyro : public GyroSource {
  public:
    static constexpr float kDegreesPerPixel = 0.25f;
    static constexpr float kKeyDegreesPerSecond = 60.0f;
    static constexpr float kMaxPitch = 85.0f;     // degrees up or down
    static constexpr float kStartPitch = -30.0f;  // degrees: looking down at the floor ahead

    bool supported() const override { return true; }
    void update(float dt) override;
    Quat attitude() const override { return attitude_; }
    std::string describe() const override { return "mouse and keys"; }
    void feedDrag(float dx, float dy) override;
    void feedTurn(float yawDegrees, float pitchDegrees) override;
    void feedKey(std::string_view name, bool down) override;

    // The steered view: yaw (0 faces +z, positive to the right) and pitch (positive up).
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

  private:
    std::mutex mutex_;
    float pendingYaw_ = 0, pendingPitch_ = 0;  // fed since the last update
    std::set<std::string, std::less<>> held_;
    float yaw_ = 0, pitch_ = kStartPitch;
    Quat attitude_ = attitudeFor(0, kStartPitch);

    static Quat attitudeFor(float yaw, float pitch);
};

}  // namespace pl
