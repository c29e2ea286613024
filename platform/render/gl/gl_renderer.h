#pragma once
// The OpenGL 3.3 core renderer. It draws each frame into its own framebuffer (multisampled when
// asked), in this order: the background canvases (behind3D, e.g. the camera feed), the 3D
// cameras by depth (lit meshes, contact shadows, then translucent surfaces back to front), then
// the overlay canvases. The result is kept for readPixels and, with a window, blitted to it.
//
// Clearing: the first screen camera that clears colour clears the frame before the background
// canvases are drawn, so the feed shows through; every camera clears depth, later cameras clear
// colour too when asked. Cameras with an off-screen target draw only into their target.
//
// A GL context must be current on the calling thread for the renderer's whole life.

#include <functional>
#include <memory>
#include <vector>

#include "platform/render/gl/gl_functions.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/overlay.h"
#include "platform/render/renderer.h"

namespace pl {

class Camera;
class FontLibrary;
class Log;
class GlScenePass;
class GlOverlayPass;

struct GlRendererOptions {
    int msaaSamples = 4;          // 0 or 1: none
    bool msaaOnSoftware = false;  // keep multisampling on a software rasteriser (slow there)
    bool blitToWindow = false;    // copy each frame to framebuffer 0 (a window's back buffer)
    int windowWidth = 0;          // the window's drawable size in pixels; 0: the frame's size
    int windowHeight = 0;
    // Draw straight into framebuffer 0 (a browser canvas with a depth buffer, at the frame's
    // size), without multisampling: no frame buffer of our own and no copy of it each frame.
    // Read-backs then read framebuffer 0, within the frame that drew it.
    bool drawInWindow = false;
    // startFrameRead and startCameraRead go through a pixel buffer behind a fence, so that the
    // caller's thread never waits for the GPU (a browser page, whose GPU is another process).
    // Off, they read at once: a short wait, and no second copy of the frame in the driver.
    bool readWithoutWaiting = false;
};

struct GlPendingRead;

class GlRenderer : public Renderer {
  public:
    // Fills an overlay frame from the engine's user interface.
    using OverlaySource = std::function<void(Engine&, OverlayFrame&)>;

    // Loads the GL functions through `lookup` and builds the programs. Check valid() after.
    GlRenderer(GlProcLookup lookup, Log& log, GlRendererOptions options = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when a function is missing or a program did not build (logged).
    bool valid() const { return valid_; }
    void setOverlaySource(OverlaySource source) { overlaySource_ = std::move(source); }
    const GlRendererOptions& options() const { return options_; }
    // The window's drawable size in pixels, where frames are copied (blitToWindow).
    void setWindowSize(int width, int height) {
        options_.windowWidth = width;
        options_.windowHeight = height;
    }
    FontLibrary& fonts() { return *fonts_; }
    // Keeps `owner` (the GL context's holder) alive until this renderer's GL objects are gone.
    void keepContextAlive(std::shared_ptr<void> owner) { contextOwner_ = std::move(owner); }
    // The driver's renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)").
    const std::string& driver() const { return driver_; }

    void renderFrame(Engine& engine) override;
    Picture readPixels(int x, int y, int w, int h, PixelFormat format) override;
    // One glReadPixels straight into the picture: no second buffer, no conversion, no flip.
    Picture readFrameBottomUp() override;
    // With readWithoutWaiting, into a pixel buffer behind a fence: the GPU copies the pixels
    // when it gets there, and the picture is fetched once the fence has passed.
    std::unique_ptr<PixelRead> startFrameRead() override;
    void prepareFrameRead() override;
    std::unique_ptr<PixelRead> startCameraRead(Camera& camera) override;
    Picture renderCameraToTarget(Camera& camera) override;
    int frameWidth() const override { return width_; }
    int frameHeight() const override { return height_; }
    std::string_view name() const override { return "gl"; }

  private:
    bool ensureFrameBuffers(int w, int h);
    void prepareOverlays();
    void drawOverlays(bool behind3D);
    void drawCamera(const Camera& camera, const GlFramebuffer& fb);
    Picture readFramebuffer(GLuint fbo, int fbWidth, int fbHeight, int x, int y, int w, int h,
                            PixelFormat format);
    // A read-back shows the frame as the page does: the underlay drawn in under it (once).
    void drawUnderlayForReadBack();
    // The framebuffer's pixels into a pixel buffer behind a fence; null when there is no fence.
    std::unique_ptr<PixelRead> startRead(GLuint fbo, int width, int height);
    // The framebuffer holding the finished frame, and whether there is one yet.
    GLuint frameFbo() const { return options_.drawInWindow ? 0 : resolveTarget_.fbo; }
    bool hasFrame() const { return (options_.drawInWindow || resolveTarget_.fbo) && width_ > 0; }

    std::shared_ptr<void> contextOwner_;  // first member: released last
    Log& log_;
    GlRendererOptions options_;
    GlFunctions gl_;
    bool valid_ = false;
    std::string driver_;
    std::unique_ptr<GlResources> resources_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<GlScenePass> scene_;
    std::unique_ptr<GlOverlayPass> overlay_;
    OverlaySource overlaySource_;
    OverlayFrame overlayFrame_;
    std::vector<const OverlayLayer*> orderedLayers_;  // this frame's, in drawing order
    GlFramebuffer drawTarget_;                        // multisampled when asked
    GlFramebuffer resolveTarget_;                     // single-sampled copy read back and blitted
    int width_ = 0, height_ = 0;
    long frames_ = 0;
    bool underlayLastFrame_ = false;  // the last frame left a picture to the page
    bool underlayDrawn_ = false;      // this frame's underlay is in the resolve target
    std::vector<std::shared_ptr<GlPendingRead>> reads_;  // under way; they end with the renderer
};

}  // namespace pl
