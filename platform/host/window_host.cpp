/*
 * Opens an SDL window with an OpenGL 3.3 core context, hands it to a renderer inside the engine,
 * and turns window, mouse, keyboard, touch and gamepad events into the engine's input and pause
 * state. open() must succeed before frames run, since a null window makes step() report Stopped.
 * Each step() drains the events first, then stops, idles while minimised, or runs one engine frame
 * and sleeps if the pacer asks for it. Positions reach the input service in drawable pixels from
 * the bottom left, so the screen size and pixel scale set by updateScreenSize() underlie the
 * pointer and finger paths. Mouse drags, keys and the right stick share one callback for turning
 * by hand, while gyro sensor readings go to another.
 */
#include "platform/host/window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_system.h"

namespace pl {

namespace {

// These ids lie outside the 1..6 range of real fingers, so a wheel pinch and a touch gesture never
// share an id in the input service.
constexpr int kWheelFingerA = 7;  // the Ctrl + wheel pinch's two synthetic fingers
constexpr int kWheelFingerB = 8;
constexpr int kFirstPadFinger = 1;  // touchpad fingers get ids 1..6
constexpr int kLastPadFinger = 6;
constexpr float kWheelStartSpread = 120;    // pixels from the centre to each finger
// A wheel has no release event, so a pause longer than this stands in for lifting the fingers;
// pumpEvents() checks it.
constexpr std::uint64_t kWheelEndMs = 300;  // the pinch lifts this long after the last tick

void* sdlLookup(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// The lowest Sint16 is -32768, which divided by 32767 falls just below -1; the clamp brings it
// back to exactly -1.
float stickValue(Sint16 v) {
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

// Subtracts the process's start from the present, both counted from boot. Returns 0 when the stat
// text cannot be read, and never a negative value.
double processUptimeMilliseconds() {
    // Field 22 of /proc/self/stat is the start time in clock ticks after boot.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The second field is the program name in brackets, which may itself hold spaces or brackets.
    // Searching for the last ')' makes splitting on spaces reliable from there on.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long start = 0;
    // The text after ") " begins at field 3, so counting starts at 3 to keep the kernel's
    // numbering.
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) start = std::stoull(field);
    timespec now{};
    // The boot clock includes time spent suspended, as the kernel's start time does; a monotonic
    // clock would drift from it after a suspend.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1e6;
    // Ticks become milliseconds through the system's tick rate: at 100 ticks a second, a start of
    // 12345 gives 123450 ms.
    const double startMs =
        static_cast<double>(start) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    return std::max(nowMs - startMs, 0.0);
}

// The window, its GL context and the open gamepads; released after the renderer.
struct WindowHost::Context {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    std::vector<SDL_GameController*> pads;
    // Set only after the controller subsystem has started, so that the destructor's quit matches a
    // successful init.
    bool padsInit = false;
    // Pads close before their subsystem quits, and the GL context goes before the window it was
    // made for. Null checks let a half-built Context, left by a failed open(), be destroyed too.
    ~Context() {
        for (SDL_GameController* p : pads)
            SDL_GameControllerClose(p);
        if (padsInit) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        // The video subsystem and the GL library stay loaded (see open()); the process's exit
        // releases them.
    }
};

WindowHost::WindowHost(Engine& engine, WindowOptions options)
    : engine_(engine), options_(std::move(options)) {}

WindowHost::~WindowHost() = default;

// Returns false after a failure at any stage, and window_ is then null. The Context takes each
// handle as soon as it exists, so resetting it releases whatever was made so far.
bool WindowHost::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine_.log().write(std::string("host: no display: ") + SDL_GetError());
        return false;
    }
    // One extra hold on the GL library: SDL unloads it with the last GL window, which makes
    // Mesa unload its driver (leaking some of its own memory) only to load it again later.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        engine_.log().write(std::string("host: no OpenGL library: ") + SDL_GetError());
        return false;
    }
    context_ = std::make_shared<Context>();
    // SDL applies these attributes to windows and contexts created afterwards, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the frame is drawn in our own framebuffer
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    // A portrait phone window may be taller than the desk's screen: shrink it, same shape.
    int w = options_.width, h = options_.height;
    SDL_Rect usable{};
    if (options_.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 &&
        h > usable.h * 0.95) {
        // One factor scales both sides: a 1000 by 2000 window on a display with 1000 usable rows
        // gets k = 0.475 and becomes about 475 by 950.
        const double k = usable.h * 0.95 / h;
        w = static_cast<int>(w * k);
        h = static_cast<int>(h * k);
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options_.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        engine_.log().write(std::string("host: cannot open the window: ") + SDL_GetError());
        context_.reset();
        return false;
    }
    context_->window = window_;
    context_->gl = SDL_GL_CreateContext(window_);
    if (!context_->gl) {
        engine_.log().write(std::string("host: no OpenGL 3.3 core context: ") + SDL_GetError());
        context_.reset();
        // The reset above has destroyed the window, so this pointer must not outlive it;
        // pumpEvents() and step() test it.
        window_ = nullptr;
        return false;
    }
    // True only when vsync was asked for and the driver accepted it; the pacer and the log line go
    // by this result, not by the option.
    const bool vsync = options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options_.vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode{};
    // 0 stands for an unknown refresh rate, when the mode cannot be read or reports none.
    const int displayHz =
        SDL_GetWindowDisplayMode(window_, &mode) == 0 ? std::max(0, mode.refresh_rate) : 0;
    pacer_ = std::make_unique<FramePacer>(vsync, displayHz);
    {
        char line[128];
        std::snprintf(line, sizeof line, "host: vsync %s, display %d Hz%s", vsync ? "on" : "off",
                      displayHz, vsync ? "" : "; frames paced to 60 a second");
        engine_.log().write(line);
    }
    // Has to come before the renderer options, which read the drawable size from the engine's
    // screen.
    updateScreenSize();

    GlRendererOptions ro;
    ro.msaaSamples = options_.msaaSamples;
    ro.blitToWindow = true;
    ro.windowWidth = engine_.screen().width;
    ro.windowHeight = engine_.screen().height;
    auto renderer = std::make_unique<GlRenderer>(&sdlLookup, engine_.log(), ro);
    if (!renderer->valid()) {
        context_.reset();
        window_ = nullptr;
        return false;
    }
    // The renderer shares ownership of the window and GL context, so they are not destroyed with
    // the host while the renderer still needs them to free its GL objects.
    renderer->keepContextAlive(context_);
    // The raw pointer is taken before the renderer moves into the render system, which owns it
    // from then on; gl_ must not be deleted here.
    gl_ = renderer.get();
    system_ = &engine_.addSystemService(std::make_unique<RenderSystem>(std::move(renderer)));
    SDL_Window* win = window_;
    // The window handle is captured by value, so presenting does not go through the host object.
    system_->setPresent([win] { SDL_GL_SwapWindow(win); });
    // This callback captures the host itself, which must therefore still exist when the first
    // frame is presented.
    system_->setFirstPresented([this] {
        firstFrameMs_ = processUptimeMilliseconds();
        char line[96];
        std::snprintf(line, sizeof line, "host: first frame presented %.0f ms after start",
                      firstFrameMs_);
        engine_.log().write(line);
        openGamepads();  // after the first frame: enumerating devices can take a while
    });

    input_ = engine_.services().find<Input>();
    if (input_) {
        // The options are read, changed and written back, so the app's other input settings
        // survive.
        InputOptions io = input_->options();
        io.mouseAsTouch = true;
        input_->setOptions(io);
    } else {
        engine_.log().write("host: no input service; the window's events are dropped");
    }
    // Starts the frame clock here, so the first frameDuration() does not measure from zero.
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

// Runs from open() and after size changes or restores. During open() gl_ is still null, and the
// renderer gets its size through its options instead.
void WindowHost::updateScreenSize() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;  // minimised
    // Drawable pixels per window point: a window 800 points wide with a 1600-pixel drawable gives
    // 2. Mouse events come in points and need this factor.
    pixelScale_ = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1;
    engine_.screen().width = dw;
    engine_.screen().height = dh;
    if (gl_) gl_->setWindowSize(dw, dh);
}

Vec2 WindowHost::toScreen(float x, float y) const {
    // Window points, origin top left -> screen pixels, origin bottom left.
    return {x * pixelScale_, static_cast<float>(engine_.screen().height) - y * pixelScale_};
}

void WindowHost::openGamepads() {
    // The flag is set even if the subsystem then fails to start, so enumeration is tried once
    // only.
    if (gamepadsOpened_) return;
    gamepadsOpened_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    context_->padsInit = true;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (!pad) continue;
        context_->pads.push_back(pad);
        if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_GYRO) &&
            SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_GYRO, SDL_TRUE) == 0)
            gamepadGyro_ = true;
    }
}

// Imitates two fingers on a horizontal line, moved apart or together by the wheel. The first tick
// puts them down; later ticks only move them, until endWheelPinch() lifts them.
void WindowHost::wheelPinch(float ticks, Vec2 around) {
    if (!input_) return;
    if (!wheelPinching_) {
        wheelPinching_ = true;
        wheelSpread_ = kWheelStartSpread;
        // The centre stays where the pinch began; `around` is ignored on later ticks, so moving
        // the mouse does not drag the pinch along.
        wheelCentre_ = around;
        input_->feedTouch(kWheelFingerA, TouchPhase::Began, around.x - wheelSpread_, around.y);
        input_->feedTouch(kWheelFingerB, TouchPhase::Began, around.x + wheelSpread_, around.y);
    }
    // Each tick multiplies the spread by 1.08, so equal scrolling gives equal zoom ratios: from
    // 120, one tick up gives 129.6 and one down about 111. Fractional ticks work too. The limits
    // keep the fingers from meeting or running away.
    wheelSpread_ = std::clamp(wheelSpread_ * std::pow(1.08f, ticks), 10.0f, 2000.0f);
    input_->feedTouch(kWheelFingerA, TouchPhase::Moved, wheelCentre_.x - wheelSpread_,
                      wheelCentre_.y);
    input_->feedTouch(kWheelFingerB, TouchPhase::Moved, wheelCentre_.x + wheelSpread_,
                      wheelCentre_.y);
    wheelLastTicks_ = SDL_GetTicks64();
}

// Called on a timeout, on releasing Ctrl and on losing focus; the flag makes further calls
// harmless.
void WindowHost::endWheelPinch() {
    if (!wheelPinching_ || !input_) return;
    wheelPinching_ = false;
    input_->feedTouch(kWheelFingerA, TouchPhase::Ended, wheelCentre_.x - wheelSpread_,
                      wheelCentre_.y);
    input_->feedTouch(kWheelFingerB, TouchPhase::Ended, wheelCentre_.x + wheelSpread_,
                      wheelCentre_.y);
}

// Gives the lowest id no current finger holds, or -1 when all six are in use. With ids 1 and 3
// taken it returns 2.
int WindowHost::freeFingerId() const {
    for (int id = kFirstPadFinger; id <= kLastPadFinger; ++id) {
        bool taken = false;
        for (const auto& entry : fingers_)
            taken = taken || entry.second == id;
        if (!taken) return id;
    }
    return -1;
}

// Touch screen fingers are fed one by one as they come. Touchpad fingers are only recorded until a
// second one is down, then fed together as a gesture.
void WindowHost::touchpadFinger(const SDL_Event& e) {
    if (!input_) return;
    const SDL_TouchFingerEvent& f = e.tfinger;
    const auto sw = static_cast<float>(engine_.screen().width);
    const auto sh = static_cast<float>(engine_.screen().height);
    // A touch screen's positions are relative to the window, a touchpad's to the pad: either
    // way they spread over the screen.
    const Vec2 p{f.x * sw, (1 - f.y) * sh};
    const bool direct = SDL_GetTouchDeviceType(f.touchId) == SDL_TOUCH_DEVICE_DIRECT;
    if (e.type == SDL_FINGERDOWN) {
        const int id = freeFingerId();
        if (id < 0) return;  // more fingers than a hand has
        fingers_[f.fingerId] = id;
        fingerPos_[f.fingerId] = p;
        if (direct) input_->feedTouch(id, TouchPhase::Began, p.x, p.y);
    } else if (fingers_.count(f.fingerId)) {
        fingerPos_[f.fingerId] = p;
    } else {
        return;
    }
    const int id = fingers_[f.fingerId];
    if (direct) {
        if (e.type == SDL_FINGERMOTION) input_->feedTouch(id, TouchPhase::Moved, p.x, p.y);
    } else if (!fingersFed_ && fingers_.size() >= 2) {
        // On a touchpad only two or more fingers are a gesture; one finger is the mouse.
        fingersFed_ = true;
        // All recorded fingers begin at their latest positions, including the one that had been
        // resting alone and was not fed until now.
        for (const auto& [k, fid] : fingers_)
            input_->feedTouch(fid, TouchPhase::Began, fingerPos_[k].x, fingerPos_[k].y);
    } else if (fingersFed_ && e.type == SDL_FINGERMOTION) {
        input_->feedTouch(id, TouchPhase::Moved, p.x, p.y);
    }
    if (e.type == SDL_FINGERUP) {
        if (direct) {
            input_->feedTouch(id, TouchPhase::Ended, p.x, p.y);
        } else if (fingersFed_) {
            // The touchpad gesture ends with its first lifted finger.
            for (const auto& [k, fid] : fingers_)
                input_->feedTouch(fid, TouchPhase::Ended, fingerPos_[k].x, fingerPos_[k].y);
            fingersFed_ = false;
        }
        fingers_.erase(f.fingerId);
        fingerPos_.erase(f.fingerId);
    }
}

void WindowHost::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(window_)) break;  // an earlier window's
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    updateScreenSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // The pinch ends normally before the remaining touches are cancelled. Releases
                    // may go to another window once focus is gone, so the finger and drag state is
                    // cleared rather than left waiting for them.
                    endWheelPinch();
                    if (input_) input_->cancelAllTouches();
                    fingers_.clear();
                    fingerPos_.clear();
                    fingersFed_ = false;
                    rightDrag_ = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    setMinimised(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    setMinimised(false);
                    // Size updates are skipped while the drawable is empty, so the size is read
                    // again once the window is back.
                    updateScreenSize();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // already fed as a finger
            const Vec2 p = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            if (input_) input_->feedMouseMove(p.x, p.y);
            if (rightDrag_ && gyroDrag_)
                gyroDrag_(static_cast<float>(e.motion.xrel) * options_.mouseGyroDegreesPerPixel,
                          -static_cast<float>(e.motion.yrel) * options_.mouseGyroDegreesPerPixel);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events; taking both would feed the same press
            // twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0) break;
            const Vec2 p = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (input_) {
                // The pointer moves first, so that the press or release happens at its own
                // position even without a preceding motion event.
                input_->feedMouseMove(p.x, p.y);
                input_->feedMouseButton(button, down);
            }
            if (button == 1) rightDrag_ = down;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (!ctrlHeld_) break;
            int mx = 0, my = 0;
            // The pinch is centred on the pointer, whose position is asked for separately here.
            SDL_GetMouseState(&mx, &my);
            wheelPinch(e.wheel.preciseY, toScreen(static_cast<float>(mx), static_cast<float>(my)));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keycode k = e.key.keysym.sym;
            // Ctrl is tracked before repeats are filtered out, and it still reaches the input
            // service as an ordinary key below.
            if (k == SDLK_LCTRL || k == SDLK_RCTRL) {
                ctrlHeld_ = e.type == SDL_KEYDOWN;
                if (!ctrlHeld_) endWheelPinch();
            }
            if (e.key.repeat) break;
            if (input_) input_->feedKey(SDL_GetKeyName(k), e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            touchpadFinger(e);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, as SDL_GameControllerOpen expects, not an
            // instance id. Pads announced before openGamepads() has run are left for its own
            // enumeration.
            if (gamepadsOpened_ && SDL_IsGameController(e.cdevice.which)) {
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                    context_->pads.push_back(pad);
                    if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_GYRO) &&
                        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_GYRO, SDL_TRUE) == 0)
                        gamepadGyro_ = true;
                }
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = stickValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    if (input_) input_->setStickAxis("Horizontal", v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    if (input_) input_->setStickAxis("Vertical", -v);  // SDL's y runs down
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    // Only stored: a stick held still sends no new events, so feedKeyGyro()
                    // applies the last value on every pump.
                    rightStick_.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    rightStick_.y = -v;
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERSENSORUPDATE:
            if (e.csensor.sensor == SDL_SENSOR_GYRO && gyroRates_)
                gyroRates_(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]);
            break;
        default:
            break;
    }
}

void WindowHost::setMinimised(bool minimised) {
    // Several window events can report the same change, for instance restored and shown. Acting
    // only on a real change keeps heldAudio_ from being overwritten by a second pause.
    if (minimised == minimised_) return;
    minimised_ = minimised;
    Audio* audio = engine_.services().find<Audio>();
    if (minimised) {
        engine_.log().write("host: minimised; the app is paused");
        // Held only when it plays: a sound switched off in the app stays off afterwards.
        heldAudio_ = audio && !audio->paused();
        if (heldAudio_) audio->setPaused(true);
        engine_.setApplicationPaused(true);
        return;
    }
    engine_.log().write("host: shown again; the app goes on");
    // Only sound that this host paused is started again; if the app had already paused it,
    // heldAudio_ is false and it stays paused.
    if (heldAudio_ && audio) audio->setPaused(false);
    heldAudio_ = false;
    engine_.setApplicationPaused(false);
    lastCounter_ = SDL_GetPerformanceCounter();  // the time away is not a frame
}

void WindowHost::feedKeyGyro(float dt) {
    if (!gyroDrag_) return;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    float x = (keys[SDL_SCANCODE_L] ? 1.0f : 0.0f) - (keys[SDL_SCANCODE_J] ? 1.0f : 0.0f);
    float y = (keys[SDL_SCANCODE_I] ? 1.0f : 0.0f) - (keys[SDL_SCANCODE_K] ? 1.0f : 0.0f);
    // The right stick, past a small dead zone.
    if (std::fabs(rightStick_.x) > 0.2f) x += rightStick_.x;
    // Past the dead zone the value is used as it is, not rescaled: 0.15 adds nothing, 0.25 adds
    // 0.25.
    if (std::fabs(rightStick_.y) > 0.2f) y += rightStick_.y;
    if (x == 0 && y == 0) return;
    // Scaling by the elapsed time makes the turn independent of the frame rate: 60 degrees a
    // second over 0.02 s gives 1.2 degrees at full deflection.
    const float k = options_.keyGyroDegreesPerSecond * dt;
    gyroDrag_(x * k, y * k);
}

// Returns false once a quit was received or when there is no window. The events are drained before
// the pinch timeout is tested, so a tick still in the queue keeps the pinch alive.
bool WindowHost::pumpEvents() {
    if (!window_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e);
    if (wheelPinching_ && SDL_GetTicks64() - wheelLastTicks_ > kWheelEndMs) endWheelPinch();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // Zero marks the first pump, which has no earlier moment to measure from. Later intervals are
    // capped at 0.1 s, so a stall does not swing the view far.
    if (lastPump_) {
        const double dt = static_cast<double>(now - lastPump_) /
                          static_cast<double>(SDL_GetPerformanceFrequency());
        feedKeyGyro(static_cast<float>(std::min(dt, 0.1)));
    }
    lastPump_ = now;
    return !quit_;
}

// Measures from the previous call and restarts the clock, so it should be called once per frame.
// After a stall of 2 s the engine is given 0.1 s, not a huge step.
float WindowHost::frameDuration() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - lastCounter_) /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    lastDt_ = static_cast<float>(std::clamp(dt, 0.0, 0.1));
    return lastDt_;
}

WindowHost::Step WindowHost::step(const std::function<bool()>& beforeFrame) {
    // Events are pumped even while minimised; otherwise the event that restores the window would
    // not be seen.
    if (!window_ || quit_ || !pumpEvents()) return Step::Stopped;
    if (minimised_) return Step::Minimised;
    // beforeFrame runs after input is fed and before the engine's frame, and is not called while
    // minimised. An empty function counts as permission to go on.
    if (beforeFrame && !beforeFrame()) return Step::Stopped;
    engine_.frame(frameDuration());
    if (pacer_) {
        const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
        // Whether the pacer sleeps is compared before and after afterFrame(), so the message is
        // logged at the moment it changes over, not on each paced frame.
        const bool sleeping = pacer_->sleeps();
        const double sleep = pacer_->afterFrame(now);
        if (!sleeping && pacer_->sleeps())
            engine_.log().write("host: vsync does not hold the frames; pacing them to 60 a second");
        if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
    return Step::Frame;
}

// Blocks until step() reports Stopped and returns the number of engine frames run; minimised
// rounds are not counted.
int WindowHost::run(const std::function<bool()>& beforeFrame) {
    int frames = 0;
    for (;;) {
        const Step s = step(beforeFrame);
        if (s == Step::Stopped) break;
        if (s == Step::Frame) ++frames;
        // Minimised: sleep until the window hears something.
        if (s == Step::Minimised) SDL_WaitEventTimeout(nullptr, 500);
    }
    return frames;
}

}  // namespace pl
