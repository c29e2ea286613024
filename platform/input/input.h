#pragma once
// The input service: touches, the primary pointer (mouse), keys and named axes.
//
// Hosts, scenarios and tests feed raw events at any time (feed* below, thread-safe); the poll
// step of the next frame (Engine::frame step 1) turns everything fed since the last poll into
// this frame's state, which stays fixed for the rest of the frame. Feed before the frame runs
// (pump the window's events before Engine::frame, or register the host's system before this one).
//
// No press is lost: a finger or button that goes down and up between two frames is seen as down
// in one frame and up in the next (the release, and everything fed after it, waits one frame).
//
// Pointer mirroring: with `mouseAsTouch` (the player) mouse button 0 is also touch 0; with
// `touchAsMouse` (on by default, as on a phone) the first finger down also drives the primary
// pointer button, the mouse position and "Mouse X". A mirrored event never mirrors back.

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.h"
#include "platform/input/touch.h"
#include "platform/math/vec.h"

namespace pl {

class Log;

struct InputOptions {
    bool mouseAsTouch = false;      // mouse button 0 is also touch 0
    bool touchAsMouse = true;       // the first finger also drives the primary pointer
    float mouseSensitivity = 0.1f;  // "Mouse X" / "Mouse Y" per pixel of pointer movement
    float stickDeadZone = 0.19f;    // stick values below this read 0; the rest is rescaled
};

class Input : public EngineSystem {
  public:
    static constexpr int kMouseButtons = 3;   // 0 primary, 1 secondary, 2 middle
    static constexpr int kMouseFingerId = 0;  // the touch the mouse becomes with mouseAsTouch

    explicit Input(Log& log, InputOptions options = {});

    const InputOptions& options() const { return options_; }
    void setOptions(const InputOptions& o) { options_ = o; }

    // ----- feeding (hosts, scenarios, tests); applied at the next poll
    // A finger event at screen pixels (x, y), origin bottom left.
    void feedTouch(int fingerId, TouchPhase phase, float x, float y);
    void feedMouseButton(int button, bool down);
    void feedMouseMove(float x, float y);
    // A key by name (see canonicalKeyName); repeats of a held key are ignored.
    void feedKey(std::string_view name, bool down);
    // A gamepad stick's value for axis `axis` ("Horizontal", "Vertical"), -1..1; it stays until
    // changed.
    void setStickAxis(std::string_view axis, float value);
    // Cancels every finger now down at the next poll (the window lost focus, the app went to
    // the background). Main thread only.
    void cancelAllTouches();

    // ----- this frame's state
    // Fingers on the screen, in the order they went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const;
    const std::vector<Touch>& touches() const { return touches_; }

    // Mouse button `b` went down this frame / is held / went up this frame.
    bool getMouseButtonDown(int b) const;
    bool getMouseButton(int b) const;
    bool getMouseButtonUp(int b) const;
    // The pointer's position in screen pixels and its movement since the previous frame.
    Vec2 mousePosition() const { return mousePos_; }
    Vec2 mouseDelta() const { return mousePos_ - mousePrevPos_; }
    // True when the mouse is a pointer of its own this frame: a real mouse was fed, it is not
    // mirrored as touch 0, and no finger drives it. The user interface then serves it as the
    // pointer with id -1 (hover included).
    bool mouseIsOwnPointer() const;

    // Key `name` is held / went down this frame / went up this frame.
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;

    // Named axes: "Horizontal" (right/d +1, left/a -1) and "Vertical" (up/w +1, down/s -1), or
    // the stick when it is deflected further; "Mouse X" and "Mouse Y" (pointer movement this
    // frame times mouseSensitivity). All rest at 0. An unknown name reads 0 (logged once).
    float getAxis(std::string_view name) const;

    // Step 1 of the frame: applies the events fed since the last poll.
    void pollHost(Engine&) override { poll(); }
    // The same without an engine.
    void poll();

  private:
    enum class Kind { Touch, MouseButton, MouseMove, Key };
    struct Event {
        Kind kind = Kind::Touch;
        int id = 0;  // finger or button
        TouchPhase phase = TouchPhase::Began;
        Vec2 pos;
        bool down = false;
        std::string key;
    };
    void beginFrame();
    // Applies one event; false when it must wait for the next frame.
    bool apply(const Event& e);
    bool applyTouch(int id, TouchPhase phase, Vec2 pos, bool fromMouse);
    bool touchEventFits(int id, TouchPhase phase) const;
    bool applyMouseButton(int b, bool down);
    void setMouseButton(int b, bool down);
    void moveMouse(Vec2 pos);
    bool applyKey(const std::string& key, bool down);
    Touch* findTouch(int id);
    const Touch* findTouch(int id) const;
    float keyAxis(std::string_view positive1, std::string_view positive2,
                  std::string_view negative1, std::string_view negative2) const;
    float stickValue(std::string_view axis) const;

    Log& log_;
    InputOptions options_;

    std::mutex queueMutex_;
    std::vector<Event> queue_;
    std::map<std::string, float, std::less<>> sticksFed_;  // guarded by queueMutex_
    std::map<std::string, float, std::less<>> sticks_;     // this frame's values

    std::vector<Touch> touches_;
    std::map<int, Vec2> touchStart_;  // position at the start of this frame, per finger

    bool mouseHeld_[kMouseButtons] = {};
    bool mouseDown_[kMouseButtons] = {};
    bool mouseUp_[kMouseButtons] = {};
    Vec2 mousePos_, mousePrevPos_;
    bool mouseSeen_ = false;            // a position was fed or mirrored at least once
    bool realMouseFed_ = false;         // the host fed mouse events of its own
    std::optional<int> pointerFinger_;  // the finger that drives the pointer
    bool fingerDrovePointer_ = false;   // a finger drove the pointer at some point this frame

    std::set<std::string, std::less<>> keysHeld_, keysDown_, keysUp_;
    mutable std::set<std::string, std::less<>> unknownAxesLogged_;
    Touch noTouch_;  // returned for an index out of range
};

}  // namespace pl
