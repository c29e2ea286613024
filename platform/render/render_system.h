#pragma once
// The frame's drawing step (step 10): asks the renderer for the frame, then presents it through
// the host's hook (a window swaps its buffers; headless runs present nothing). Owns the
// renderer; screen capture and the tour reach it through renderer().

#include <functional>
#include <memory>

#include "platform/core/system.h"
#include "platform/render/renderer.h"

namespace pl {

class RenderSystem : public EngineSystem {
  public:
    explicit RenderSystem(std::unique_ptr<Renderer> renderer);

    Renderer& renderer() { return *renderer_; }
    const Renderer& renderer() const { return *renderer_; }
    // A new renderer in place of the old one (a lost GL context came back with nothing in it).
    void replaceRenderer(std::unique_ptr<Renderer> renderer) { renderer_ = std::move(renderer); }
    // Called after every drawn frame (e.g. SDL_GL_SwapWindow); empty: nothing.
    void setPresent(std::function<void()> present) { present_ = std::move(present); }
    // Frames drawn and presented so far.
    long framesPresented() const { return frames_; }
    // Runs once, right after the first frame has been presented (start-up timing).
    void setFirstPresented(std::function<void()> fn) { firstPresented_ = std::move(fn); }

    void render(Engine& engine) override;

  private:
    std::unique_ptr<Renderer> renderer_;
    std::function<void()> present_;
    std::function<void()> firstPresented_;
    long frames_ = 0;
};

}  // namespace pl
