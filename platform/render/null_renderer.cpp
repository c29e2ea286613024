/*
 * Stands in for drawing by recording the engine's screen size and counting frames, so frameWidth()
 * and frameHeight() are 0 until the first renderFrame().
 */
#include "platform/render/null_renderer.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_target.h"

namespace pl {

void NullRenderer::renderFrame(Engine& engine) {
    width_ = engine.screen().width;
    height_ = engine.screen().height;
    ++frames_;
}

Picture NullRenderer::readPixels(int, int, int w, int h, PixelFormat format) {
    return blankPicture(w, h, format);
}

Picture NullRenderer::renderCameraToTarget(Camera& camera) {
    // Without a target texture the picture is RGB.
    const bool alpha = camera.targetTexture && camera.targetTexture->hasAlpha();
    return blankPicture(camera.pixelWidth(), camera.pixelHeight(),
                        alpha ? PixelFormat::RGBA : PixelFormat::RGB);
}

}  // namespace pl
