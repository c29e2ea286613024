/*
 * Steps the engine with a constant frame duration and, while work is pending, holds each frame
 * back to the wall clock. start() picks the renderer and gives it to the engine inside a
 * RenderSystem; system_ and gl_ are plain pointers to what the engine then owns. run() repeats
 * step(), which starts the host if needed, paces, then runs the frame.
 */
#include "platform/host/headless_host.h"

#include <cassert>
#include <thread>

#include "platform/core/engine.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_system.h"

namespace pl {

HeadlessHost::HeadlessHost(Engine& engine, HeadlessOptions options)
    : engine_(engine), options_(options) {}

void HeadlessHost::start() {
    assert(!system_ && "HeadlessHost::start runs once");
    std::unique_ptr<Renderer> renderer;
    if (options_.useGl) {
        context_ = std::make_shared<EglOffscreenContext>();
        // open() also makes the context current, which has to happen before the GL renderer is
        // built on it.
        if (context_->open()) {
            GlRendererOptions o;
            o.msaaSamples = options_.msaaSamples;
            o.readWithoutWaiting = options_.readWithoutWaiting;
            auto gl =
                std::make_unique<GlRenderer>(EglOffscreenContext::procLookup(), engine_.log(), o);
            if (gl->valid()) {
                gl->keepContextAlive(context_);
                gl_ = gl.get();
                renderer = std::move(gl);
            }
        } else {
            engine_.log().write("host: no offscreen GL (" + context_->error() +
                                "), drawing with the null renderer");
        }
    }
    // Reached with no renderer when GL is switched off, the context does not open or the GL
    // renderer is not valid.
    if (!renderer) renderer = std::make_unique<NullRenderer>();
    system_ = &engine_.addSystemService(std::make_unique<RenderSystem>(std::move(renderer)));
}

Renderer& HeadlessHost::renderer() {
    assert(system_ && "call HeadlessHost::start first");
    return system_->renderer();
}

void HeadlessHost::pace() {
    if (!options_.paceRealTimeWork || !engine_.pendingWork().busy()) {
        pacing_ = false;
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto now = options_.now ? options_.now() : Clock::now();
    if (pacing_) {
        // At 1/30 s a frame begun at 10.000 makes the next due at about 10.033: at 10.010 it
        // waits, at 10.050 it starts at once and the beat goes on from 10.050.
        const auto due = lastStart_ + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(options_.frameDuration));
        // A frame that took longer than its duration is not caught up on: game time may lag
        // the wall clock, never run ahead of it.
        if (due > now) {
            if (options_.sleepUntil)
                options_.sleepUntil(due);
            else
                std::this_thread::sleep_until(due);
            now = options_.now ? options_.now() : Clock::now();
            if (now < due) now = due;
        }
    }
    pacing_ = true;
    lastStart_ = now;
    ++pacedFrames_;
}

void HeadlessHost::step() {
    if (!system_) start();
    pace();
    engine_.frame(options_.frameDuration);
}

int HeadlessHost::run(int frames, const std::function<bool()>& beforeFrame) {
    int n = 0;
    while ((frames < 0 || n < frames) && !quit_) {
        if (beforeFrame && !beforeFrame()) break;
        // beforeFrame may call requestQuit() and still return true.
        if (quit_) break;
        step();
        ++n;
    }
    return n;
}

}  // namespace pl
