#pragma once
// The browser host: a WebGL 2 context on the page's canvas at the device pixel ratio, and the
// page's events turned into the phone the app expects:
//   - touches (several at once) and the mouse as touch 0 and the primary pointer;
//   - keys, by their names (arrow keys / WASD feed the axes through the input service);
//   - a hidden page pauses the app, a shown one resumes it;
//   - a lost WebGL context stops drawing until the browser restores it, then a new renderer
//     starts with everything uploaded again.
// Frames run from the browser's animation frames (requestAnimationFrame).

#include <array>
#include <functional>
#include <memory>

#include "platform/math/vec.h"

namespace pl {

class Engine;
class GlRenderer;
class Input;
class RenderSystem;

struct WebHostOptions {
    const char* canvas = "#canvas";
    int msaaSamples = 0;  // the software rasterisers of phones and CI pay dearly for MSAA
    // Seconds of every frame, as the desktop's headless runs (scripted runs, so that a script's
    // waits see the same frames as there); 0: the measured time between animation frames.
    float fixedFrameDuration = 0;
};

// What the page reads through pelloraStats().
struct WebFrameStats {
    long frames = 0;
    double meanFrameMs = 0;     // main-thread milliseconds of the engine frame, last 120 frames
    double longestFrameMs = 0;  // the longest of those frames
    double longestEverMs = 0;   // the longest frame since the start, and its number
    long longestEverFrame = -1;
};

class WebHost {
  public:
    WebHost(Engine& engine, WebHostOptions options = {});
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Makes the WebGL 2 context and the renderer, installs the render system and the event
    // callbacks. False, with a log line ("host: ..."), when the browser has no WebGL 2.
    bool open();
    // Runs frames from the browser's animation frames until `beforeFrame` returns false; then
    // `finished` runs once. Returns at once: the browser owns the loop.
    void run(std::function<bool()> beforeFrame, std::function<void()> finished);

    GlRenderer* glRenderer() { return gl_; }
    // What the renderer draws over the 3D view (the user interface); kept across context loss.
    void setOverlaySource(std::function<void(Engine&, struct OverlayFrame&)> source) {
        overlaySource_ = std::move(source);
    }
    // Turns of the view by hand, in degrees (to the right, up), as the desktop's right-drag: the
    // right-drag of a mouse, and a one-finger drag when `byTouch` is allowed (no sensor).
    using DragTurn = std::function<void(float yawDegrees, float pitchDegrees, bool byTouch)>;
    void onDragTurn(DragTurn fn) { dragTurn_ = std::move(fn); }
    static constexpr float kDragDegreesPerCssPixel = 0.25f;
    WebFrameStats stats() const;
    // Called by the browser's callbacks.
    void frame();
    void resize();
    void contextLost();
    void contextRestored();
    void visibility(bool hidden);
    void feedTouch(int id, int phase, float cssX, float cssY);
    void feedMouse(int button, int phase, float cssX, float cssY);
    void feedKey(const char* name, bool down);

  private:
    bool makeRenderer();
    Vec2 toScreen(float cssX, float cssY) const;

    Engine& engine_;
    WebHostOptions options_;
    std::shared_ptr<int> context_;  // the WebGL context handle, kept by the renderer
    GlRenderer* gl_ = nullptr;
    RenderSystem* system_ = nullptr;
    Input* input_ = nullptr;
    float pixelRatio_ = 1;
    bool lost_ = false;
    bool running_ = false;
    double lastFrame_ = 0;
    std::function<bool()> beforeFrame_;
    std::function<void()> finished_;
    long frames_ = 0;
    std::array<double, 120> frameMs_{};
    double longestEverMs_ = 0;
    long longestEverFrame_ = -1;
    std::array<int, 10> touchIds_{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // finger -> browser id
    std::function<void(Engine&, struct OverlayFrame&)> overlaySource_;
    DragTurn dragTurn_;
    bool rightDrag_ = false;
    Vec2 lastMouse_, lastTouch_;
};

}  // namespace pl
