#pragma once
// Engine systems: services that take part in the frame. The engine calls each registered system
// at its step of the frame (see Engine::frame); a system overrides the steps it needs.

namespace pl {

class Engine;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Step 1: read the host (input, pointer, axes, gyroscope, camera frame, finished transfers).
    virtual void pollHost(Engine&) {}
    // Step 3, after the fixed-step hooks of each fixed step: physics and trigger contacts.
    virtual void fixedStep(Engine&, float /*dt*/) {}
    // Step 4: user-interface pointer events and clicks.
    virtual void dispatchUiEvents(Engine&) {}
    // Step 7: animation state machines, state behaviours and clip events.
    virtual void animate(Engine&, float /*dt*/) {}
    // Step 8: tweens.
    virtual void tween(Engine&, float /*dt*/) {}
    // Step 10: draw the 3D view, then the user interface, and present.
    virtual void render(Engine&) {}
    // After a scene load or a destroy flush, for systems that cache objects.
    virtual void sceneChanged(Engine&) {}
};

}  // namespace pl
