#pragma once
// An off-screen picture a camera can draw into. The renderer backs it with a framebuffer; the
// null renderer keeps only its size.

#include <cstdint>
#include <vector>

namespace pl {

class RenderTarget {
  public:
    RenderTarget(int width, int height, bool alpha)
        : width_(width), height_(height), alpha_(alpha) {}
    virtual ~RenderTarget() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasAlpha() const { return alpha_; }

  private:
    int width_, height_;
    bool alpha_;
};

}  // namespace pl
