/*
 * Turns raw touch, mouse, key and stick feeds into state that holds still for one frame. Feeding
 * threads only append to a mutex-guarded queue or store a stick value; poll() takes both, clears
 * the previous frame's edges, then applies events in order until one is refused because it would
 * undo a change made this frame. Refused events go back to the front of the queue. Touch and mouse
 * handlers mirror into each other at a low level, so mirroring cannot loop. The getters read the
 * polled state without locking.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/log.h"
#include "platform/input/internal/key_names.h"

namespace pl {

namespace {

bool isOver(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Cancelled;
}

std::string fingerText(int id) {
    return "finger " + std::to_string(id);
}

}  // namespace

Input::Input(Log& log, InputOptions options) : log_(log), options_(options) {}

// ---------------------------------------------------------------------------------------------
// Feeding.

void Input::feedTouch(int fingerId, TouchPhase phase, float x, float y) {
    Event e;
    e.kind = Kind::Touch;
    e.id = fingerId;
    e.phase = phase;
    e.pos = {x, y};
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(e));
}

void Input::feedMouseButton(int button, bool down) {
    Event e;
    e.kind = Kind::MouseButton;
    e.id = button;
    e.down = down;
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(e));
}

void Input::feedMouseMove(float x, float y) {
    Event e;
    e.kind = Kind::MouseMove;
    e.pos = {x, y};
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(e));
}

void Input::feedKey(std::string_view name, bool down) {
    Event e;
    e.kind = Kind::Key;
    // Queries canonicalize too, so a key is found whichever accepted spelling either side uses. An
    // empty result is queued all the same and dropped in applyKey.
    e.key = canonicalKeyName(name);
    e.down = down;
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(e));
}

void Input::setStickAxis(std::string_view axis, float value) {
    // Clamping lets NaN through, so it is caught first; an infinity also becomes 0 here, not 1 or
    // -1.
    if (!std::isfinite(value)) {
        log_.write("input: stick value for " + std::string(axis) + " is not a number; read as 0");
        value = 0;
    }
    std::lock_guard lock(queueMutex_);
    // A stick is a level, not an event: a later value overwrites an earlier one, and it never
    // waits behind deferred events.
    sticksFed_[std::string(axis)] = std::clamp(value, -1.0f, 1.0f);
}

// Cancels go through the queue instead of editing touches_, so they follow whatever was fed before
// them and leave the current frame unchanged.
void Input::cancelAllTouches() {
    std::lock_guard lock(queueMutex_);
    for (const Touch& t : touches_) {
        if (isOver(t.phase)) continue;
        Event e;
        e.kind = Kind::Touch;
        e.id = t.fingerId;
        e.phase = TouchPhase::Cancelled;
        e.pos = t.position;
        queue_.push_back(std::move(e));
    }
}

// ---------------------------------------------------------------------------------------------
// The poll step.

void Input::poll() {
    std::vector<Event> events;
    {
        std::lock_guard lock(queueMutex_);
        events.swap(queue_);
        // Copied, not swapped: a stick keeps its value until it is fed again.
        sticks_ = sticksFed_;
    }
    beginFrame();
    std::size_t applied = 0;
    // Stops at the first refusal, even if later events would fit, to keep the order fed. Down, up,
    // move fed together give down in this frame, then up and move in the next. The first event
    // always fits after beginFrame(), so the queue cannot stall.
    while (applied < events.size() && apply(events[applied]))
        ++applied;
    if (applied < events.size()) {
        // The rest waits for the next frame, ahead of anything fed meanwhile.
        std::lock_guard lock(queueMutex_);
        queue_.insert(queue_.begin(), std::make_move_iterator(events.begin() + applied),
                      std::make_move_iterator(events.end()));
    }
    // Measured once after all events, so several moves in one frame add up to one delta. A finger
    // that landed this frame reports zero even if it moved since.
    for (Touch& t : touches_)
        t.deltaPosition =
            t.phase == TouchPhase::Began ? Vec2{} : t.position - touchStart_[t.fingerId];
}

void Input::beginFrame() {
    // A lifted finger stays listed for the one frame that shows its end, and goes here.
    std::erase_if(touches_, [](const Touch& t) { return isOver(t.phase); });
    touchStart_.clear();
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        touchStart_[t.fingerId] = t.position;
    }
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    mousePrevPos_ = mousePos_;
    keysDown_.clear();
    keysUp_.clear();
    // Starts true while a finger holds the pointer, so the frame in which it lifts still counts as
    // driven by it.
    fingerDrovePointer_ = pointerFinger_.has_value();
}

bool Input::apply(const Event& e) {
    switch (e.kind) {
        case Kind::Touch:
            return applyTouch(e.id, e.phase, e.pos, false);
        case Kind::MouseButton:
            return applyMouseButton(e.id, e.down);
        case Kind::MouseMove:
            realMouseFed_ = true;
            moveMouse(e.pos);
            // The result can be ignored: touchEventFits() never refuses a move.
            if (options_.mouseAsTouch && mouseHeld_[0])
                applyTouch(kMouseFingerId, TouchPhase::Moved, e.pos, true);
            return true;
        case Kind::Key:
            return applyKey(e.key, e.down);
    }
    return true;
}

Touch* Input::findTouch(int id) {
    for (Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

const Touch* Input::findTouch(int id) const {
    for (const Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Keeps a touch from both starting and ending within a frame. An id that is not down passes, so
// applyTouch() can log and drop it instead of blocking the queue.
bool Input::touchEventFits(int id, TouchPhase phase) const {
    const Touch* t = findTouch(id);
    if (phase == TouchPhase::Began) {
        return !(t && isOver(t->phase));  // lifted this frame: down again next frame
    }
    if (isOver(phase)) return !(t && t->phase == TouchPhase::Began);
    return true;
}

bool Input::applyTouch(int id, TouchPhase phase, Vec2 pos, bool fromMouse) {
    if (!touchEventFits(id, phase)) return false;
    Touch* t = findTouch(id);
    if (phase == TouchPhase::Began && !t) {
        touches_.push_back({id, TouchPhase::Began, pos, {}});
        touchStart_[id] = pos;
        // A finger that lands as the pointer was released this frame does not drive it.
        if (!fromMouse && options_.touchAsMouse && !pointerFinger_ && !mouseHeld_[0] &&
            !mouseUp_[0]) {
            // Sets the pointer state directly, not through applyMouseButton(), which would mark a
            // real mouse as present and could mirror back into a touch.
            pointerFinger_ = id;
            fingerDrovePointer_ = true;
            moveMouse(pos);
            setMouseButton(0, true);
        }
        return true;
    }
    if (phase == TouchPhase::Began)
        log_.write("input: " + fingerText(id) + " went down twice; taken as a move");
    if (!t || isOver(t->phase)) {
        log_.write("input: " + fingerText(id) + (isOver(phase) ? " lifted" : " moved") +
                   " but is not down; ignored");
        return true;
    }
    t->position = pos;
    if (isOver(phase)) {
        t->phase = phase;
    } else if (t->phase != TouchPhase::Began) {
        // Compared with the start of the frame, not the last event: a finger going from x 10 to 14
        // and back to 10 is Stationary.
        t->phase = pos == touchStart_[id] ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    if (pointerFinger_ == id) {
        moveMouse(pos);
        if (isOver(phase)) {
            setMouseButton(0, false);
            pointerFinger_.reset();
        }
    }
    return true;
}

bool Input::applyMouseButton(int b, bool down) {
    if (b < 0 || b >= kMouseButtons) {
        log_.write("input: mouse button " + std::to_string(b) + " is not served; ignored");
        return true;
    }
    realMouseFed_ = true;
    if (down == mouseHeld_[b]) return true;                // a repeat
    if (down ? mouseUp_[b] : mouseDown_[b]) return false;  // changed this frame already
    const bool mirror = options_.mouseAsTouch && b == 0;
    const TouchPhase phase = down ? TouchPhase::Began : TouchPhase::Ended;
    // Checked before any state changes. If the button were set and the touch then refused, the
    // retry next frame would look like a repeat and the touch would be lost.
    if (mirror && !touchEventFits(kMouseFingerId, phase)) return false;
    setMouseButton(b, down);
    if (mirror) applyTouch(kMouseFingerId, phase, mousePos_, true);
    return true;
}

void Input::setMouseButton(int b, bool down) {
    mouseHeld_[b] = down;
    (down ? mouseDown_ : mouseUp_)[b] = true;
}

void Input::moveMouse(Vec2 pos) {
    if (!mouseSeen_) {
        mousePrevPos_ = pos;  // the first sample is no movement
        mouseSeen_ = true;
    }
    mousePos_ = pos;
}

bool Input::applyKey(const std::string& key, bool down) {
    if (key.empty()) {
        log_.write("input: a key without a name; ignored");
        return true;
    }
    const bool held = keysHeld_.contains(key);
    if (down == held) return true;  // a repeat
    // A press waits if the key was released this frame, a release if it was pressed, so one frame
    // never shows both edges.
    if (down ? keysUp_.contains(key) : keysDown_.contains(key)) return false;
    if (down) {
        keysHeld_.insert(key);
        keysDown_.insert(key);
    } else {
        keysHeld_.erase(key);
        keysUp_.insert(key);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// State.

const Touch& Input::touch(int i) const {
    assert(i >= 0 && i < touchCount() && "Input::touch: index out of range; check touchCount()");
    if (i < 0 || i >= touchCount()) return noTouch_;
    return touches_[static_cast<std::size_t>(i)];
}

bool Input::getMouseButtonDown(int b) const {
    return b >= 0 && b < kMouseButtons && mouseDown_[b];
}

bool Input::getMouseButton(int b) const {
    return b >= 0 && b < kMouseButtons && mouseHeld_[b];
}

bool Input::getMouseButtonUp(int b) const {
    return b >= 0 && b < kMouseButtons && mouseUp_[b];
}

bool Input::mouseIsOwnPointer() const {
    return realMouseFed_ && !options_.mouseAsTouch && !fingerDrovePointer_;
}

bool Input::getKey(std::string_view name) const {
    return keysHeld_.contains(canonicalKeyName(name));
}

bool Input::getKeyDown(std::string_view name) const {
    return keysDown_.contains(canonicalKeyName(name));
}

bool Input::getKeyUp(std::string_view name) const {
    return keysUp_.contains(canonicalKeyName(name));
}

// Looks names up as given, so callers must pass canonical ones. Opposite keys held together cancel
// to 0.
float Input::keyAxis(std::string_view pos1, std::string_view pos2, std::string_view neg1,
                     std::string_view neg2) const {
    float v = 0;
    if (keysHeld_.contains(pos1) || keysHeld_.contains(pos2)) v += 1;
    if (keysHeld_.contains(neg1) || keysHeld_.contains(neg2)) v -= 1;
    return v;
}

float Input::stickValue(std::string_view axis) const {
    auto it = sticks_.find(axis);
    if (it == sticks_.end()) return 0;
    const float raw = it->second;
    // The cap of 0.99 keeps the divisor below above zero.
    const float dead = std::clamp(options_.stickDeadZone, 0.0f, 0.99f);
    const float mag = std::fabs(raw);
    if (mag <= dead) return 0;
    // Rescales so output starts from 0 at the edge of the dead zone and still reaches 1. With
    // 0.19, a raw -0.595 gives 0.405 / 0.81, so -0.5.
    return std::copysign((mag - dead) / (1 - dead), raw);
}

float Input::getAxis(std::string_view name) const {
    // On a tie the first argument, the keys, wins: key +1 against stick -1 reads +1.
    auto larger = [](float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; };
    if (name == "Horizontal") return larger(keyAxis("right", "d", "left", "a"), stickValue(name));
    if (name == "Vertical") return larger(keyAxis("up", "w", "down", "s"), stickValue(name));
    if (name == "Mouse X") return mouseDelta().x * options_.mouseSensitivity;
    if (name == "Mouse Y") return mouseDelta().y * options_.mouseSensitivity;
    // Any other axis name fed through setStickAxis() is readable too, with the same dead zone.
    if (sticks_.contains(name)) return stickValue(name);
    if (unknownAxesLogged_.insert(std::string(name)).second)
        log_.write("input: no axis named \"" + std::string(name) + "\"; read as 0");
    return 0;
}

}  // namespace pl
