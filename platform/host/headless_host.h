#pragma once
// Runs the engine without a window at a fixed frame duration: N frames or until asked to quit.
// Draws with the real renderer in an offscreen EGL context when one can be opened (so
// screenshots work), else with the null renderer (logged).

#include <functional>
#include <memory>

#include "platform/host/egl_offscreen_context.h"

namespace pl {

class Engine;
class GlRenderer;
class RenderSystem;
class Renderer;

struct HeadlessOptions {
    float frameDuration = 1.0f / 30;  // seconds of every frame
    bool useGl = true;                // false: the null renderer (logic tests)
    int msaaSamples = 4;
};

class HeadlessHost {
  public:
    HeadlessHost(Engine& engine, HeadlessOptions options = {});
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Installs the render system (GL or null). Call once before running frames.
    void start();
    // Runs one frame; `beforeFrame` of run() is not called here.
    void step();
    // Runs `frames` frames (negative: until quit); before each, `beforeFrame` may return false to
    // stop. Returns the number of frames run.
    int run(int frames, const std::function<bool()>& beforeFrame = {});
    // Ends run() before its next frame.
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    float frameDuration() const { return options_.frameDuration; }
    // True when frames are drawn by OpenGL (EGL offscreen).
    bool drawsWithGl() const { return gl_ != nullptr; }
    Renderer& renderer();
    // The GL renderer, or null with the null renderer (e.g. to set its overlay source).
    GlRenderer* glRenderer() { return gl_; }

  private:
    Engine& engine_;
    HeadlessOptions options_;
    std::shared_ptr<EglOffscreenContext> context_;  // shared with the renderer
    RenderSystem* system_ = nullptr;
    GlRenderer* gl_ = nullptr;
    bool quit_ = false;
};

}  // namespace pl
