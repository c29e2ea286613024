#pragma once
// The desktop window: an SDL2 window (portrait 540 x 1170 by default, resizable, high-DPI aware)
// with an OpenGL 3.3 core context and the GL renderer, and the event pump that turns the desk
// into a phone:
//   - the mouse is touch 0 and the primary pointer;
//   - two fingers on a touchpad, or Ctrl + wheel, pinch as two touches;
//   - arrow keys / WASD (through the input service) and a gamepad's left stick feed the axes;
//   - right drag, the I/J/K/L keys and a gamepad's right stick turn a simulated gyroscope, and a
//     gamepad's own gyro reports its rates: the device gyroscope service subscribes below.
// Pump the events before each Engine::frame (run() does).
//
// The frames keep to the display: vsync where the swap interval can be set and holds, else a
// sleep to 60 frames a second (FramePacer). A minimised or hidden window is a phone app in the
// background: the application is paused (the components' pause hook), its audio is held and no
// frame runs until the window is shown again.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/host/frame_pacer.h"
#include "platform/math/vec.h"

struct SDL_Window;
union SDL_Event;

namespace pl {

class Engine;
class GlRenderer;
class Input;
class RenderSystem;

struct WindowOptions {
    std::string title = "Pellora 3D";
    int width = 540;    // window points
    int height = 1170;  // window points
    bool resizable = true;
    bool highDpi = true;  // draw at the display's full pixel density
    bool vsync = true;
    bool fitToDisplay = true;  // shrink a window taller than the display, keeping its shape
    int msaaSamples = 4;
    float mouseGyroDegreesPerPixel = 0.25f;  // right drag
    float keyGyroDegreesPerSecond = 90;      // I/J/K/L and the right stick at full tilt
};

class WindowHost {
  public:
    // Simulated gyroscope turn since the last call: yaw (right positive) and pitch (up
    // positive), degrees.
    using GyroDrag = std::function<void(float dxDegrees, float dyDegrees)>;
    // A gamepad's gyro rates about its x, y and z axes, radians per second (SDL's axes).
    using GyroRates = std::function<void(float x, float y, float z)>;

    WindowHost(Engine& engine, WindowOptions options = {});
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window and context, installs the render system, sets engine.screen() to the
    // drawable size. False, with a log line ("host: ..."), when there is no display or no GL.
    bool open();
    bool isOpen() const { return window_ != nullptr; }

    // Reads every pending window event and feeds the input service. False once the user closed
    // the window.
    bool pumpEvents();
    // What one pass of the loop did.
    enum class Step { Frame, Minimised, Stopped };
    // One pass: pump; while minimised nothing more (Minimised); else beforeFrame, then a frame
    // (with the measured frame duration, at most 0.1 s) and the pace's sleep. Stopped once the
    // window closed or `beforeFrame` returned false.
    Step step(const std::function<bool()>& beforeFrame = {});
    // Passes until the window closes or `beforeFrame` returns false; while minimised it waits
    // for the window's events. Returns the frames run.
    int run(const std::function<bool()>& beforeFrame = {});
    // True while the window is minimised or hidden.
    bool minimised() const { return minimised_; }
    // True when the frames are paced by sleeping rather than by vsync.
    bool pacedBySleep() const { return pacer_ && pacer_->sleeps(); }
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }
    // The duration of the last frame, seconds, as run() measures it.
    float frameDuration();

    // Subscriptions for the device gyroscope service.
    void onGyroDrag(GyroDrag fn) { gyroDrag_ = std::move(fn); }
    void onGamepadGyro(GyroRates fn) { gyroRates_ = std::move(fn); }
    // True when an open gamepad reports a gyro.
    bool hasGamepadGyro() const { return gamepadGyro_; }

    GlRenderer* glRenderer() { return gl_; }
    // Milliseconds from process start to the first presented frame (-1 before it).
    double firstFrameMilliseconds() const { return firstFrameMs_; }

  private:
    struct Context;
    void handle(const SDL_Event& e);
    void updateScreenSize();
    Vec2 toScreen(float windowX, float windowY) const;
    void feedKeyGyro(float dt);
    void wheelPinch(float ticks, Vec2 around);
    void endWheelPinch();
    void touchpadFinger(const SDL_Event& e);
    int freeFingerId() const;
    void openGamepads();
    void setMinimised(bool minimised);

    Engine& engine_;
    WindowOptions options_;
    std::shared_ptr<Context> context_;  // shared with the renderer: GL objects go first
    SDL_Window* window_ = nullptr;
    GlRenderer* gl_ = nullptr;
    RenderSystem* system_ = nullptr;
    Input* input_ = nullptr;
    bool quit_ = false;
    bool minimised_ = false;
    bool heldAudio_ = false;  // the host paused the audio for a minimise
    std::unique_ptr<FramePacer> pacer_;
    bool rightDrag_ = false;
    bool ctrlHeld_ = false;
    bool gamepadsOpened_ = false;
    bool gamepadGyro_ = false;
    float pixelScale_ = 1;  // drawable pixels per window point
    Vec2 rightStick_;
    // Ctrl + wheel pinch: two synthetic fingers around the pointer.
    bool wheelPinching_ = false;
    float wheelSpread_ = 0;
    Vec2 wheelCentre_;
    std::uint64_t wheelLastTicks_ = 0;
    // Touchpad fingers (SDL finger id -> our touch id) while two or more are down.
    std::map<std::int64_t, int> fingers_;
    std::map<std::int64_t, Vec2> fingerPos_;
    bool fingersFed_ = false;
    std::uint64_t lastCounter_ = 0;
    std::uint64_t lastPump_ = 0;
    float lastDt_ = 1.0f / 60;
    double firstFrameMs_ = -1;
    GyroDrag gyroDrag_;
    GyroRates gyroRates_;
};

// Milliseconds since this process started (from /proc; 0 when unknown).
double processUptimeMilliseconds();

}  // namespace pl
