/*
 * Runs the engine on a web page, with the browser calling frame() and the event callbacks. open()
 * creates the WebGL 2 context, sizes the canvas, builds the renderer and then registers the
 * callbacks, which get this object as their user pointer and pass events on to the feed functions,
 * resize(), visibility() and the context handlers. run() only starts the loop and returns; frame()
 * then steps the engine until beforeFrame_ says stop. Positions arrive in CSS pixels and go to the
 * input service in canvas pixels through pixelRatio_, which resize() keeps current.
 */
#include "platform/host/web_host.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render_system.h"

extern "C" void emscripten_glGetBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size,
                                              void* data);
extern "C" GLenum glClientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout);

namespace pl {

namespace {

// WebGL has glDrawBuffers only, and glClearDepthf: the desktop's single-buffer calls map there.
void drawBufferOne(GLenum buffer) {
    using DrawBuffers = void (*)(GLsizei, const GLenum*);
    // Looked up once, on the first call, and kept for later ones.
    static auto drawBuffers =
        reinterpret_cast<DrawBuffers>(emscripten_webgl_get_proc_address("glDrawBuffers"));
    drawBuffers(1, &buffer);
}

void clearDepthDouble(GLdouble depth) {
    using ClearDepthf = void (*)(GLfloat);
    static auto clearDepthf =
        reinterpret_cast<ClearDepthf>(emscripten_webgl_get_proc_address("glClearDepthf"));
    clearDepthf(static_cast<GLfloat>(depth));
}

// The looked-up glClientWaitSync takes its 64-bit time-out as two halves; a direct call is
// adapted by the linker, a call through a pointer would trap.
GLenum clientWaitSync(GLsync sync, GLbitfield flags, GLuint64 timeout) {
    return glClientWaitSync(sync, flags, timeout);
}

// The renderer loads its GL functions through this. The names compared here get a function whose
// signature matches the caller's pointer; other names go to Emscripten's own table.
void* webGlLookup(const char* name) {
    // Calls through a pointer of another signature trap in wasm: these get their own.
    if (std::strcmp(name, "glDrawBuffer") == 0) return reinterpret_cast<void*>(&drawBufferOne);
    if (std::strcmp(name, "glClearDepth") == 0) return reinterpret_cast<void*>(&clearDepthDouble);
    if (std::strcmp(name, "glClientWaitSync") == 0) return reinterpret_cast<void*>(&clientWaitSync);
    // WebGL 2's getBufferSubData, which the lookup table does not list.
    if (std::strcmp(name, "glGetBufferSubData") == 0)
        return reinterpret_cast<void*>(&emscripten_glGetBufferSubData);
    return emscripten_webgl_get_proc_address(name);
}

WebHost* hostOf(void* user) {
    return static_cast<WebHost*>(user);
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    // The feed functions take plain numbers: 0 began, 1 moved, 2 ended, 3 cancelled.
    const int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? 0
                      : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1
                      : type == EMSCRIPTEN_EVENT_TOUCHEND  ? 2
                                                           : 3;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that rest unchanged on the screen; passing those on would
        // repeat their last phase.
        if (!t.isChanged) continue;
        hostOf(user)->feedTouch(static_cast<int>(t.identifier), phase,
                                static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    }
    return EM_TRUE;  // no emulated mouse events after touches
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    const int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN   ? 0
                      : type == EMSCRIPTEN_EVENT_MOUSEMOVE ? 1
                                                           : 2;
    hostOf(user)->feedMouse(e->button, phase, static_cast<float>(e->targetX),
                            static_cast<float>(e->targetY));
    // Presses and releases are consumed, moves are left to the browser as well.
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL onContextMenu(int, const EmscriptenMouseEvent*, void*) {
    return EM_TRUE;  // the right button steers the view
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    // A held key makes the browser repeat the key-down; only the first one is a press.
    if (e->repeat) return EM_FALSE;
    hostOf(user)->feedKey(e->key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    // Not consumed, so the browser's own shortcuts keep working.
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void* user) {
    hostOf(user)->resize();
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    hostOf(user)->visibility(e->hidden);
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void* user) {
    hostOf(user)->contextLost();
    return EM_TRUE;  // tells the browser we will restore
}

EM_BOOL onContextRestored(int, const void*, void* user) {
    hostOf(user)->contextRestored();
    return EM_TRUE;
}

void frameCallback(void* user) {
    hostOf(user)->frame();
}

}  // namespace

WebHost::WebHost(Engine& engine, WebHostOptions options) : engine_(engine), options_(options) {}

// The loop and the listeners hold a pointer to this object, so both must be gone before it is. The
// removal takes away every listener registered through Emscripten's HTML5 API, not just this
// host's.
WebHost::~WebHost() {
    if (running_) emscripten_cancel_main_loop();
    emscripten_html5_remove_all_event_listeners();
}

// Used by open() and again by contextRestored(). It needs context_ set and current, and the screen
// size already filled in by resize().
bool WebHost::makeRenderer() {
    GlRendererOptions ro;
    ro.msaaSamples = options_.msaaSamples;
    // Without multisampling the frame is drawn on the canvas itself: a software rasteriser
    // (SwiftShader, a phone's fallback) pays for every full-screen copy.
    ro.drawInWindow = options_.msaaSamples <= 1;
    ro.readWithoutWaiting = true;  // the page's thread must not wait for the GPU process
    ro.blitToWindow = !ro.drawInWindow;
    ro.windowWidth = engine_.screen().width;
    ro.windowHeight = engine_.screen().height;
    auto renderer = std::make_unique<GlRenderer>(&webGlLookup, engine_.log(), ro);
    if (!renderer->valid()) return false;
    // The renderer shares ownership, so the context is destroyed only after both the host and the
    // renderer have let go of it.
    renderer->keepContextAlive(context_);
    renderer->setOverlaySource(overlaySource_);
    gl_ = renderer.get();
    // After a restored context the render system is already installed and only its renderer is
    // exchanged, so system_ stays valid.
    if (system_)
        system_->replaceRenderer(std::move(renderer));
    else
        system_ = &engine_.addSystemService(std::make_unique<RenderSystem>(std::move(renderer)));
    return true;
}

bool WebHost::open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    // With alpha: the camera's video shows through where the frame is clear (see
    // Texture::setShowUnder); the frame's colours are premultiplied, as blending leaves them.
    attrs.alpha = EM_TRUE;
    attrs.depth = options_.msaaSamples <= 1;  // else drawn in the renderer's own framebuffer
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    // True in the same case as ro.drawInWindow in makeRenderer(): the frame is then drawn straight
    // into the canvas's buffer, which a browser may otherwise clear once it has been shown.
    attrs.preserveDrawingBuffer = options_.msaaSamples <= 1;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx =
        emscripten_webgl_create_context(options_.canvas, &attrs);
    if (ctx <= 0) {
        engine_.log().write("host: this browser has no WebGL 2; the animals cannot be shown");
        return false;
    }
    emscripten_webgl_make_context_current(ctx);
    // The handle lives in a shared int whose deleter destroys the WebGL context along with the
    // last owner.
    context_ = std::shared_ptr<int>(new int(static_cast<int>(ctx)), [](int* c) {
        emscripten_webgl_destroy_context(*c);
        delete c;
    });
    // Comes before makeRenderer(), which reads the window size from the engine's screen.
    resize();
    if (!makeRenderer()) {
        engine_.log().write("host: the WebGL 2 renderer cannot start (see above)");
        return false;
    }
    system_->setFirstPresented([this] {
        char line[96];
        std::snprintf(line, sizeof line, "host: first frame presented %.0f ms after start",
                      emscripten_get_now());
        engine_.log().write(line);
    });

    input_ = engine_.services().find<Input>();
    if (input_) {
        // Copied, changed and set back, so that the other input options keep their values.
        InputOptions io = input_->options();
        io.mouseAsTouch = true;
        input_->setOptions(io);
    } else {
        engine_.log().write("host: no input service; the page's events are dropped");
    }
    const char* c = options_.canvas;
    emscripten_set_touchstart_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, onMouse);
    // Listened for on the document rather than the canvas, so that a button released outside the
    // canvas still ends its press and the view drag.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(c, this, EM_TRUE, onMouse);
    emscripten_set_dblclick_callback(c, this, EM_TRUE, onContextMenu);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, onKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, onResize);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    emscripten_set_webglcontextlost_callback(c, this, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(c, this, EM_FALSE, onContextRestored);
    return true;
}

void WebHost::resize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(options_.canvas, &cssW, &cssH);
    pixelRatio_ = static_cast<float>(std::max(emscripten_get_device_pixel_ratio(), 0.25));
    // The canvas gets one pixel per device pixel: 390 x 844 CSS pixels at a ratio of 3 give 1170 x
    // 2532. Without this the browser would stretch a smaller picture over the element.
    const int w = std::max(1, static_cast<int>(std::lround(cssW * pixelRatio_)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * pixelRatio_)));
    // Leaves the canvas and screen size as they were; a later resize event sets them. pixelRatio_
    // is already updated by then.
    if (cssW <= 0 || cssH <= 0) return;  // not laid out yet
    emscripten_set_canvas_element_size(options_.canvas, w, h);
    engine_.screen().width = w;
    engine_.screen().height = h;
    // Null during the first call from open(), when the renderer is yet to be made.
    if (gl_) gl_->setWindowSize(w, h);
}

Vec2 WebHost::toScreen(float cssX, float cssY) const {
    // CSS pixels, origin top left -> screen pixels, origin bottom left.
    return {cssX * pixelRatio_, static_cast<float>(engine_.screen().height) - cssY * pixelRatio_};
}

void WebHost::feedTouch(int id, int phase, float cssX, float cssY) {
    if (!input_) return;
    // The browser's identifiers grow without bound; the app's fingers are 0, 1, 2, ...
    int finger = -1;
    // touchIds_ holds the browser's identifier for each finger in use and a negative number for a
    // free one. With 17 and 18 held as fingers 0 and 1, lifting 17 frees finger 0 and the next
    // touch takes it.
    for (std::size_t i = 0; i < touchIds_.size(); ++i)
        if (touchIds_[i] == id) finger = static_cast<int>(i);
    // Only a beginning touch may claim a finger, so a move or end for an identifier that was never
    // accepted, or was cleared by visibility(), is dropped below.
    if (phase == 0 && finger < 0) {
        for (std::size_t i = 0; i < touchIds_.size() && finger < 0; ++i)
            if (touchIds_[i] < 0) {
                touchIds_[i] = id;
                finger = static_cast<int>(i);
            }
    }
    if (finger < 0) return;  // more fingers than a hand has, or an unknown one
    const Vec2 p = toScreen(cssX, cssY);
    const TouchPhase tp = phase == 0   ? TouchPhase::Began
                          : phase == 1 ? TouchPhase::Moved
                          : phase == 2 ? TouchPhase::Ended
                                       : TouchPhase::Cancelled;
    input_->feedTouch(finger, tp, p.x, p.y);
    // Freed only after the end or cancel has been fed, so the input service gets it under the same
    // finger number.
    if (phase >= 2) touchIds_[static_cast<std::size_t>(finger)] = -1;
    const Vec2 css{cssX, cssY};
    // Only finger 0 turns the view. The vertical difference is reversed because CSS y grows
    // downwards: a drag upwards gives a positive second angle. The last argument is true for touch
    // and false for the mouse.
    if (dragTurn_ && finger == 0 && phase == 1)
        dragTurn_((css.x - lastTouch_.x) * kDragDegreesPerCssPixel,
                  (lastTouch_.y - css.y) * kDragDegreesPerCssPixel, true);
    // Also stored when the touch begins, so the first move is measured from where the finger
    // landed and not from the previous drag.
    if (finger == 0) lastTouch_ = css;
}

void WebHost::feedMouse(int button, int phase, float cssX, float cssY) {
    if (!input_) return;
    const Vec2 p = toScreen(cssX, cssY);
    // The position goes first, so a press or release is handled where the pointer is now.
    input_->feedMouseMove(p.x, p.y);
    // The browser's buttons: 0 left, 1 middle, 2 right; the input service's: 0 left, 1 right.
    const int b = button == 0 ? 0 : button == 2 ? 1 : 2;
    const Vec2 css{cssX, cssY};
    // `button` is not used for moves; whether the right button is down is remembered in rightDrag_
    // from its last press or release.
    if (phase == 1) {
        if (rightDrag_ && dragTurn_)
            dragTurn_((css.x - lastMouse_.x) * kDragDegreesPerCssPixel,
                      (lastMouse_.y - css.y) * kDragDegreesPerCssPixel, false);
    } else {
        input_->feedMouseButton(b, phase == 0);
        if (b == 1) rightDrag_ = phase == 0;
    }
    // Updated on moves without a button too, so a right drag starts from the pointer's real
    // position with no jump.
    lastMouse_ = css;
}

void WebHost::feedKey(const char* name, bool down) {
    if (!input_ || !name || !*name) return;
    // The browser names the space bar with a single blank; other names are passed on as they come.
    const std::string key = std::strcmp(name, " ") == 0 ? "space" : name;
    input_->feedKey(key, down);
}

void WebHost::visibility(bool hidden) {
    // Nothing to do when the engine is already in the state asked for, so a repeated event does
    // not cancel touches again.
    if (hidden == engine_.applicationPaused()) return;
    if (hidden && input_) input_->cancelAllTouches();
    // Fingers may lift and buttons be released while the page is hidden, without an event reaching
    // it. Forgetting them here keeps a finger from staying taken and the view from turning with no
    // button held.
    touchIds_.fill(-1);
    rightDrag_ = false;
    engine_.setApplicationPaused(hidden);
}

void WebHost::contextLost() {
    lost_ = true;
    engine_.log().write("host: the WebGL context was lost; drawing stops until it is restored");
}

void WebHost::contextRestored() {
    lost_ = false;
    // The old renderer's GL objects went with the lost context; makeRenderer() sets the pointer
    // again when the new renderer is valid.
    gl_ = nullptr;
    if (makeRenderer())
        engine_.log().write("host: the WebGL context was restored");
    else
        engine_.log().write("host: the WebGL context came back but the renderer cannot start");
}

void WebHost::run(std::function<bool()> beforeFrame, std::function<void()> finished) {
    beforeFrame_ = std::move(beforeFrame);
    finished_ = std::move(finished);
    running_ = true;
    // Set here so the first frame's duration counts from the start of the loop.
    lastFrame_ = emscripten_get_now();
    // A rate of 0 lets the browser's animation frames set the pace, and the last 0 makes the call
    // return at once. This object must therefore outlive the caller's function.
    emscripten_set_main_loop_arg(&frameCallback, this, 0, 0);
}

void WebHost::frame() {
    if (!running_) return;
    if (beforeFrame_ && !beforeFrame_()) {
        // Cleared before the loop is cancelled, so the destructor does not cancel it a second
        // time.
        running_ = false;
        emscripten_cancel_main_loop();
        if (finished_) finished_();
        return;
    }
    const double start = emscripten_get_now();
    // Unless a fixed duration is set, the step is the measured time, held between 0 and 0.1 s:
    // 16.7 ms gives 0.0167, while a gap of 5 s gives 0.1 and not one huge step.
    const float dt = options_.fixedFrameDuration > 0
                         ? options_.fixedFrameDuration
                         : static_cast<float>(std::clamp((start - lastFrame_) / 1000.0, 0.0, 0.1));
    // Moved on even while the context is lost, so the first frame after its return does not count
    // the whole gap.
    lastFrame_ = start;
    if (lost_) return;  // nothing can be drawn; the app waits as if paused
    engine_.frame(dt);
    const double took = emscripten_get_now() - start;
    // A ring of the latest durations: once it is full, each new frame replaces the oldest. The
    // time spent in beforeFrame_ is not part of it, as `start` is read afterwards.
    frameMs_[static_cast<std::size_t>(frames_ % static_cast<long>(frameMs_.size()))] = took;
    // Strictly longer, so of equally long frames the earliest is kept.
    if (took > longestEverMs_) {
        longestEverMs_ = took;
        longestEverFrame_ = frames_;
    }
    ++frames_;
}

WebFrameStats WebHost::stats() const {
    WebFrameStats s;
    s.frames = frames_;
    s.longestEverMs = longestEverMs_;
    s.longestEverFrame = longestEverFrame_;
    // Until the ring is full only its first `frames_` entries hold measurements; after that all
    // do, and their order does not matter for a mean or a maximum. With no frame yet, the division
    // by zero is avoided and both fields keep their defaults.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(frames_), frameMs_.size());
    if (n > 0) {
        s.meanFrameMs = std::accumulate(frameMs_.begin(), frameMs_.begin() + n, 0.0) / n;
        s.longestFrameMs = *std::max_element(frameMs_.begin(), frameMs_.begin() + n);
    }
    return s;
}

}  // namespace pl
