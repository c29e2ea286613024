#pragma once
// The renderer of logic tests: draws nothing, counts frames, and reads back blank pictures of
// the requested size.

#include "platform/render/renderer.h"

namespace pl {

class NullRenderer : public Renderer {
  public:
    void renderFrame(Engine& engine) override;
    Picture readPixels(int x, int y, int w, int h, PixelFormat format) override;
    Picture renderCameraToTarget(Camera& camera) override;
    int frameWidth() const override { return width_; }
    int frameHeight() const override { return height_; }
    std::string_view name() const override { return "null"; }

    // Frames "drawn" so far.
    int framesRendered() const { return frames_; }

  private:
    int frames_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace pl
