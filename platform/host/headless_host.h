#pragma once
// Runs the engine without a window at a fixed frame duration: N frames or until asked to quit.
// Frames run as fast as they can, except while the engine reports real-time work in flight (a
// transfer, a photo being written, sounds being made: see pending_work.h); then each frame
// starts one frame duration after the one before, so real work takes as many game seconds as
// it takes seconds. Draws with the real renderer in an offscreen EGL context when one can be opened
// (so screenshots work), else with the null renderer (logged).

#include <chrono>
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
    bool readWithoutWaiting = false;  // GL read-backs behind a fence, as the web host has them
    bool paceRealTimeWork = true;     // false: flat out always
    // The wall clock the pacing reads and waits on; tests give one that only moves when waited
    // on. Empty: std::chrono::steady_clock and std::this_thread::sleep_until.
    std::function<std::chrono::steady_clock::time_point()> now{};
    std::function<void(std::chrono::steady_clock::time_point)> sleepUntil{};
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
    // Frames that started on the wall clock's beat because work was pending.
    long pacedFrames() const { return pacedFrames_; }
    // True when frames are drawn by OpenGL (EGL offscreen).
    bool drawsWithGl() const { return gl_ != nullptr; }
    Renderer& renderer();
    // The GL renderer, or null with the null renderer (e.g. to set its overlay source).
    GlRenderer* glRenderer() { return gl_; }

  private:
    // Before a frame: waits for the frame's start on the wall clock while work is pending.
    void pace();

    Engine& engine_;
    HeadlessOptions options_;
    std::shared_ptr<EglOffscreenContext> context_;  // shared with the renderer
    RenderSystem* system_ = nullptr;
    GlRenderer* gl_ = nullptr;
    bool quit_ = false;
    bool pacing_ = false;  // the previous frame was paced
    std::chrono::steady_clock::time_point lastStart_{};
    long pacedFrames_ = 0;
};

}  // namespace pl
