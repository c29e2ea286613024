#pragma once
// The renderer interface. A backend draws the frame (background canvases, the 3D cameras by
// depth, then the overlay canvases) and keeps the last drawn frame so that it can be read back
// at the end of the frame (screen capture) or saved by the tour. The null renderer draws
// nothing, for logic tests.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/image/picture.h"

namespace pl {

class Camera;
class Engine;
class RenderTarget;

enum class PixelFormat { RGB, RGBA };

// A read-back under way. take() gives the picture once the GPU has it, and nothing before that,
// after it was taken, or when the renderer went away meanwhile (a lost context); underWay() is
// true until one of the last two.
class PixelRead {
  public:
    virtual ~PixelRead() = default;
    virtual std::optional<Picture> take() = 0;
    virtual bool underWay() const = 0;
    // Whether the picture's rows run bottom to top (as the GPU keeps them) or top down.
    virtual bool rowsBottomUp() const = 0;
};

// A read done at once, waiting to be taken.
class ReadyPixelRead final : public PixelRead {
  public:
    ReadyPixelRead(Picture picture, bool bottomUp);
    std::optional<Picture> take() override;
    bool underWay() const override { return picture_.has_value(); }
    bool rowsBottomUp() const override { return bottomUp_; }

  private:
    std::optional<Picture> picture_;
    bool bottomUp_;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    // Draws the whole frame for the engine's screen size (engine.screen()).
    virtual void renderFrame(Engine& engine) = 0;
    // The rectangle (x, y, w, h) of the last drawn frame, in screen pixels with the origin at the
    // bottom left, as a picture with rows from top to bottom. Parts outside the frame read as
    // black (transparent for RGBA); before any frame the whole picture does.
    virtual Picture readPixels(int x, int y, int w, int h, PixelFormat format) = 0;
    // The whole last drawn frame as RGBA with its rows from bottom to top, as the GPU keeps it:
    // the cheapest read-back, for callers that convert and flip off the main thread (the photo
    // button). Blank before any frame. The default reads through readPixels.
    virtual Picture readFrameBottomUp();
    // The same read without waiting for the GPU where the backend can: started at the end of
    // a frame, its picture is taken on that or a later frame (see PixelRead). The default reads
    // at once.
    virtual std::unique_ptr<PixelRead> startFrameRead();
    // A read of the frame comes in a frame or two (a photo): work it needs may begin now, so
    // that the read's own frame stays short. The default has none.
    virtual void prepareFrameRead() {}
    // Renders `camera` once, now, as renderCameraToTarget does, and reads its target without
    // waiting for the GPU where the backend can.
    virtual std::unique_ptr<PixelRead> startCameraRead(Camera& camera);
    // Renders `camera` once, now, into its off-screen target (the screen's size when it has
    // none) and returns the target's pixels: RGBA when the target has alpha, else RGB.
    virtual Picture renderCameraToTarget(Camera& camera) = 0;
    // The size of the last drawn frame in pixels (0 before the first).
    virtual int frameWidth() const = 0;
    virtual int frameHeight() const = 0;
    // "null", "gl".
    virtual std::string_view name() const = 0;
};

// A blank picture of `w` x `h` in `format`, for out-of-range reads and the null renderer.
Picture blankPicture(int w, int h, PixelFormat format);

}  // namespace pl
