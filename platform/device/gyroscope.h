#pragma once
// The gyroscope: whether the device has one, switching it on, and its attitude.
//
// The attitude is the device's orientation in its own frame, as a phone reports it: the
// rotation from the phone's body axes (x to the right of the screen, y toward its top edge, z
// out of the screen) to a fixed reference in which the identity is the phone lying flat, screen
// up. The scenes mount the view camera for that form: a parent turned by Euler (90, 100, 0) and
// a half turn about z applied to the attitude on the right (see gyroscope_view.h). Sources that
// stand in for a phone (mouse and keys, a gamepad's gyro) steer a view and report the attitude
// that gives that view under this mounting.
//
// The service reads its source at the poll step of every frame (frame step 1), so the attitude
// stays the same for the whole frame.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/core/system.h"
#include "platform/math/quat.h"

namespace pl {

class Log;

// Where attitudes come from. Only the main thread calls update() and attitude(); hosts may feed
// from their event thread (feedDrag, feedKey).
class GyroSource {
  public:
    virtual ~GyroSource() = default;
    // True when the source can report attitudes.
    virtual bool supported() const = 0;
    // Advances by `dt` seconds of real time.
    virtual void update(float dt) = 0;
    virtual Quat attitude() const = 0;
    // "scripted", "mouse and keys", "gamepad", "none".
    virtual std::string describe() const = 0;
    // Pointer drag with the steering button held, in pixels (y up); most sources ignore it.
    virtual void feedDrag(float /*dx*/, float /*dy*/) {}
    // A turn of the view the host worked out itself (its drag or keys), in degrees: to the
    // right and up; most sources ignore it.
    virtual void feedTurn(float /*yawDegrees*/, float /*pitchDegrees*/) {}
    // A key went down or up (canonical names); most sources ignore it.
    virtual void feedKey(std::string_view /*name*/, bool /*down*/) {}
};

class Gyroscope : public EngineSystem {
  public:
    explicit Gyroscope(std::unique_ptr<GyroSource> source);

    // True when the device reports a gyroscope.
    bool supported() const { return source_->supported(); }
    bool enabled() const { return enabled_; }
    // Switches attitude reporting on or off.
    void setEnabled(bool on) { enabled_ = on; }
    // The attitude read at this frame's poll; the identity while disabled or unsupported.
    Quat attitude() const { return attitude_; }

    GyroSource& source() { return *source_; }
    const GyroSource& source() const { return *source_; }
    // The source as a T (the scripted source of tests), or null.
    template <class T>
    T* sourceAs() {
        return dynamic_cast<T*>(source_.get());
    }

    // Hosts: the steering drag and keys of the mouse-and-keys stand-in. A window host that
    // turns its drag and keys into degrees itself feeds feedTurn (WindowHost::onGyroDrag).
    void feedDrag(float dx, float dy) { source_->feedDrag(dx, dy); }
    void feedTurn(float yawDegrees, float pitchDegrees) {
        source_->feedTurn(yawDegrees, pitchDegrees);
    }
    void feedKey(std::string_view name, bool down) { source_->feedKey(name, down); }

    void pollHost(Engine& engine) override;
    // Reads the source after `dt` seconds of real time.
    void update(float dt);

  private:
    std::unique_ptr<GyroSource> source_;
    bool enabled_ = false;
    Quat attitude_;
};

// The source named by the setting "gyroscope": "auto" (headless: "scripted"; with a window: a
// gamepad's gyro when one is plugged in, else mouse and keys), "gamepad", "mouse", "scripted"
// or "none". Anything else is logged and read as "auto". The scripted source starts with the
// phone held up, facing +z and looking 30 degrees down.
std::unique_ptr<GyroSource> makeGyroSource(std::string_view setting, bool headless, Log& log);

}  // namespace pl
