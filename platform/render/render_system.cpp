/*
 * Drives each frame through the renderer, then the optional present step, then a one-time callback
 * after the first frame.
 */
#include "platform/render/render_system.h"

#include <cassert>

namespace pl {

RenderSystem::RenderSystem(std::unique_ptr<Renderer> renderer) : renderer_(std::move(renderer)) {
    assert(renderer_ && "RenderSystem needs a renderer: pass std::make_unique<NullRenderer>()");
}

void RenderSystem::render(Engine& engine) {
    renderer_->renderFrame(engine);
    if (present_) present_();
    ++frames_;
    if (frames_ == 1 && firstPresented_) {
        // Held in a local so it outlives any change to the member while it runs.
        auto fn = std::move(firstPresented_);
        firstPresented_ = nullptr;
        fn();
    }
}

}  // namespace pl
