/*
 * Draws a frame into an off-screen buffer or straight into the window, and reads frames and camera
 * pictures back. A frame goes through clear, background layers, off-screen cameras, screen cameras
 * by depth and the remaining layers, then the multisample resolve and the copy to the window where
 * these apply. Read-backs either wait for the pixels or start a copy into a pixel buffer that the
 * caller polls through a PixelRead. The constructor sets valid_ only when both passes were built,
 * and drawing depends on it. All of this needs the same GL context current.
 */
#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/image/picture_rows.h"
#include "platform/render/camera.h"
#include "platform/render/gl/internal/gl_overlay_pass.h"
#include "platform/render/gl/internal/gl_scene_pass.h"
#include "platform/render/internal/font.h"
#include "platform/render/render_target.h"

namespace pl {

// A pixel buffer and the fence behind which the GPU fills it. Owned by the renderer, which
// releases it when it goes; the caller's PixelRead only looks at it.
struct GlPendingRead {
    // Points into the renderer. A GlPixelRead gets here only through a weak pointer that expires
    // with the renderer's list, so it is not followed after that.
    const GlFunctions* gl = nullptr;
    Log* log = nullptr;
    GLuint buffer = 0;
    GLsync fence = nullptr;
    int width = 0, height = 0;

    bool finished() const { return fence == nullptr; }
    // Clears both handles after deleting, so the renderer's destructor and the caller's PixelRead
    // can each call it without deleting twice. The null fence is also what finished() tests.
    void release() {
        if (fence) gl->DeleteSync(fence);
        if (buffer) gl->DeleteBuffers(1, &buffer);
        fence = nullptr;
        buffer = 0;
    }
};

namespace {

// The screen cameras in draw order: lowest depth first, scene order among equals.
std::vector<Camera*> screenCameras(Engine& engine) {
    std::vector<Camera*> cams;
    for (Camera* c : engine.findComponents<Camera>())
        if (c->isActiveAndEnabled() && !c->targetTexture) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

}  // namespace

GlRenderer::GlRenderer(GlProcLookup lookup, Log& log, GlRendererOptions options)
    : log_(log), options_(options) {
    const char* missing = nullptr;
    if (!gl_.load(lookup, &missing)) {
        log_.write(std::string("render: OpenGL function missing: ") +
                   (missing ? missing : "(no lookup)"));
        // resources_ is still null here, which tells the destructor that there is nothing in GL to
        // free.
        return;
    }
    const auto* text = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    driver_ = text ? text : "";
    const bool software = driver_.find("llvmpipe") != std::string::npos ||
                          driver_.find("softpipe") != std::string::npos;
    if (software && options_.msaaSamples > 1 && !options_.msaaOnSoftware) {
        // Four samples cost a software rasteriser about twice the frame time.
        log_.write("render: multisampling off on " + driver_);
        options_.msaaSamples = 0;
    }
    // The overlay pass keeps references to resources_ and fonts_, so those are made first, and the
    // destructor drops the overlay before it empties the resources.
    resources_ = std::make_unique<GlResources>(gl_);
    fonts_ = std::make_unique<FontLibrary>(log_);
    scene_ = std::make_unique<GlScenePass>(gl_);
    overlay_ = std::make_unique<GlOverlayPass>(gl_, *resources_, *fonts_);
    valid_ = scene_->build(log_) && overlay_->build(log_);
}

GlRenderer::~GlRenderer() {
    if (!resources_) return;
    // GlPendingRead has no destructor that frees its handles, so each is released by hand before
    // the list goes.
    for (const auto& read : reads_)
        read->release();
    reads_.clear();
    overlay_.reset();
    scene_.reset();
    releaseFramebuffer(gl_, drawTarget_);
    releaseFramebuffer(gl_, resolveTarget_);
    resources_->releaseAll();
}

bool GlRenderer::ensureFrameBuffers(int w, int h) {
    if (options_.drawInWindow) return true;
    const int samples = options_.msaaSamples > 1 ? options_.msaaSamples : 0;
    // Buffers are kept while size and sample count match, so a frame of unchanged size allocates
    // nothing; a resize from 1280 x 720 to 1920 x 1080 makes them anew.
    if (resolveTarget_.fbo && resolveTarget_.width == w && resolveTarget_.height == h &&
        (samples == 0 ? drawTarget_.fbo == 0 : drawTarget_.samples == samples))
        return true;
    releaseFramebuffer(gl_, drawTarget_);
    if (!makeFramebuffer(gl_, resolveTarget_, w, h, 0, true)) {
        log_.write("render: cannot make a " + std::to_string(w) + " x " + std::to_string(h) +
                   " frame buffer");
        return false;
    }
    if (samples && !makeFramebuffer(gl_, drawTarget_, w, h, samples, true)) {
        log_.write("render: multisampling refused, drawing without it");
        // Remembered, so later frames do not ask for the refused samples again.
        options_.msaaSamples = 0;
    }
    return true;
}

void GlRenderer::prepareOverlays() {
    // Background layers first, then the others, each by sorting order (stable: list order).
    orderedLayers_.clear();
    for (bool behind : {true, false}) {
        // Marks where this group begins, so the second sort leaves the background layers at the
        // head of the list. Front layers with orders 0 and -1 and a background layer with order 5
        // end up as 5, -1, 0.
        const std::size_t start = orderedLayers_.size();
        for (const OverlayLayer& l : overlayFrame_.layers)
            if (l.behind3D == behind) orderedLayers_.push_back(&l);
        std::stable_sort(orderedLayers_.begin() + static_cast<std::ptrdiff_t>(start),
                         orderedLayers_.end(), [](const OverlayLayer* a, const OverlayLayer* b) {
                             return a->sortOrder < b->sortOrder;
                         });
    }
    // orderedLayers_ holds pointers into overlayFrame_, so its layers must stay put from here to
    // the last drawOverlays, which addresses them by their index in this list.
    overlay_->prepare(orderedLayers_);
}

void GlRenderer::drawOverlays(bool behind3D) {
    for (std::size_t i = 0; i < orderedLayers_.size(); ++i)
        if (orderedLayers_[i]->behind3D == behind3D) overlay_->draw(i, width_, height_);
}

void GlRenderer::renderFrame(Engine& engine) {
    if (!valid_) return;
    // A framebuffer with a zero side is not complete, so an empty screen still gets one pixel.
    const int w = std::max(engine.screen().width, 1), h = std::max(engine.screen().height, 1);
    if (!ensureFrameBuffers(w, h)) return;
    // Stored only once buffers of this size exist; read-backs take the frame's size from here.
    width_ = w;
    height_ = h;
    if (++frames_ % 120 == 0) resources_->collect();

    // The work is ordered so the rasteriser's threads are busy while this thread prepares what
    // comes next: clear, then build the interface; draw the background, then gather the scene.
    const GLuint fbo = drawTarget_.fbo ? drawTarget_.fbo : frameFbo();
    const std::vector<Camera*> cams = screenCameras(engine);
    // Clears obey the write masks, so the masks are opened along with the binding; a pass that had
    // left depth writes off would otherwise keep old depth values.
    auto bindFrame = [&] {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl_.Viewport(0, 0, w, h);
        gl_.DepthMask(GL_TRUE);
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    };
    bindFrame();
    Color clear = Color::black();
    // The first camera's clear is done here and not in the loop below, because background layers
    // are drawn between the two. Without a camera, or with one that does not clear, the colour
    // stays black.
    if (!cams.empty() && cams.front()->clearColor) clear = cams.front()->background;
    // Where the page shows a picture under the frame (the browser's camera video), the frame is
    // clear: guessed from the last frame, put right below when that guess is wrong.
    auto clearColour = [&](bool underlay) {
        if (underlay)
            gl_.ClearColor(0, 0, 0, 0);
        else
            gl_.ClearColor(clear.r, clear.g, clear.b, 1);
    };
    clearColour(underlayLastFrame_);
    gl_.ClearDepth(1);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl_.Flush();

    overlayFrame_.clear();
    if (overlaySource_) overlaySource_(engine, overlayFrame_);
    prepareOverlays();  // uploads before this frame's first picture is drawn
    // overlaySource_ is a callback and may have drawn a camera into a target, which leaves
    // framebuffer 0 bound.
    bindFrame();
    // When the underlay appears or vanishes the colour is cleared again, for instance from opaque
    // to fully transparent. Depth needs no second clear, as nothing has been drawn into the frame
    // yet.
    if (overlay_->hasUnderlay() != underlayLastFrame_) {
        underlayLastFrame_ = overlay_->hasUnderlay();
        clearColour(underlayLastFrame_);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
    }
    underlayDrawn_ = false;
    drawOverlays(true);
    gl_.Flush();

    scene_->collect(engine);
    // Off-screen cameras draw only into their own targets.
    bool drewOffscreen = false;
    for (Camera* c : engine.findComponents<Camera>())
        if (c->isActiveAndEnabled() && c->targetTexture)
            if (GlFramebuffer* fb = resources_->target(c->targetTexture)) {
                drawCamera(*c, *fb);
                drewOffscreen = true;
            }
    // drawCamera ends with framebuffer 0 bound, so the screen cameras need the frame back.
    if (drewOffscreen) bindFrame();
    for (std::size_t i = 0; i < cams.size(); ++i) {
        const Camera& c = *cams[i];
        if (i > 0) {  // the first camera's clear opened the frame
            // Depth goes for every later camera, so its objects are not hidden by those of the
            // camera before; colour stays unless this camera asks for a clear.
            GLbitfield bits = GL_DEPTH_BUFFER_BIT;
            if (c.clearColor) {
                gl_.ClearColor(c.background.r, c.background.g, c.background.b, 1);
                bits |= GL_COLOR_BUFFER_BIT;
            }
            gl_.Clear(bits);
        }
        scene_->draw(c, w, h);
    }
    drawOverlays(false);

    if (drawTarget_.fbo) {
        // ReadPixels cannot read a multisampled buffer, so the samples are resolved into the plain
        // one. Such a blit needs rectangles of equal size.
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawTarget_.fbo);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveTarget_.fbo);
        gl_.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (options_.blitToWindow && !options_.drawInWindow) {
        // A window size of 0 means the frame's own size; a different size stretches the frame, and
        // then linear filtering is used.
        const int ww = options_.windowWidth > 0 ? options_.windowWidth : w;
        const int wh = options_.windowHeight > 0 ? options_.windowHeight : h;
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, resolveTarget_.fbo);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl_.Viewport(0, 0, ww, wh);
        gl_.ClearColor(0, 0, 0, 1);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
        gl_.BlitFramebuffer(0, 0, w, h, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT,
                            ww == w && wh == h ? GL_NEAREST : GL_LINEAR);
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    overlay_->presentUnderlay(h);
}

void GlRenderer::drawUnderlayForReadBack() {
    // The flag keeps a second read of the same frame from drawing the underlay again; renderFrame
    // resets it.
    if (underlayDrawn_ || !overlay_->hasUnderlay() || !hasFrame()) return;
    underlayDrawn_ = true;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, frameFbo());
    gl_.Viewport(0, 0, width_, height_);
    overlay_->drawUnderlay(width_, height_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

Picture GlRenderer::readFramebuffer(GLuint fbo, int fbWidth, int fbHeight, int x, int y, int w,
                                    int h, PixelFormat format) {
    Picture out = blankPicture(w, h, format);
    if (!valid_ || (!fbo && !options_.drawInWindow) || w <= 0 || h <= 0) return out;
    // The part of the rectangle inside the frame.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Clips the rectangle: x = -10, y = 90, w = 30, h = 20 in a 100 x 100 frame leaves columns 0
    // to 19 and rows 90 to 99, a part of 20 x 10.
    const int x1 = std::min(x + w, fbWidth), y1 = std::min(y + h, fbHeight);
    if (x1 <= x0 || y1 <= y0) return out;
    const int cw = x1 - x0, ch = y1 - y0;
    const std::size_t n = static_cast<std::size_t>(out.channels);
    const std::size_t rowBytes = static_cast<std::size_t>(cw) * n;
    // A rectangle inside the frame is read straight into the picture (a full-screen capture
    // needs no second copy); one reaching outside goes through a buffer of the inside part.
    const bool inside = cw == w && ch == h;
    std::vector<std::uint8_t> part;
    if (!inside) part.resize(rowBytes * static_cast<std::size_t>(ch));
    std::uint8_t* target = inside ? out.pixels.data() : part.data();
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl_.ReadBuffer(fbo ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    // Rows are packed without padding: 5 RGB pixels take 15 bytes, and the default alignment of 4
    // would space rows 16 apart and run past the end.
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
    if (n == 3) {
        // WebGL reads RGBA only: read so, then drop the alpha.
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(cw) * ch * 4);
        gl_.ReadPixels(x0, y0, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (std::size_t i = 0, count = static_cast<std::size_t>(cw) * ch; i < count; ++i)
            std::memcpy(target + i * 3, rgba.data() + i * 4, 3);
    } else {
        gl_.ReadPixels(x0, y0, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE, target);
    }
#else
    gl_.ReadPixels(x0, y0, cw, ch, n == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, target);
#endif
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom up; the picture's rows run top down.
    if (inside) {
        flipRows(out);
        return out;
    }
    for (int row = 0; row < ch; ++row) {
        // Counts up from the picture's bottom row. With the rectangle -10, 90, 30, 20 in a 100 x
        // 100 frame, row 0 lands in row 19 and row 9 in row 10, starting at column 10; the rest
        // stays as blankPicture made it.
        const int outRow = (h - 1) - (y0 - y + row);
        std::memcpy(&out.pixels[(static_cast<std::size_t>(outRow) * w + (x0 - x)) * n],
                    &part[static_cast<std::size_t>(row) * rowBytes], rowBytes);
    }
    return out;
}

Picture GlRenderer::readPixels(int x, int y, int w, int h, PixelFormat format) {
    if (valid_) drawUnderlayForReadBack();
    if (!hasFrame()) return blankPicture(w, h, format);
    return readFramebuffer(frameFbo(), width_, height_, x, y, w, h, format);
}

Picture GlRenderer::readFrameBottomUp() {
    if (!valid_ || !hasFrame() || height_ <= 0)
        return blankPicture(width_, height_, PixelFormat::RGBA);
    drawUnderlayForReadBack();
    Picture out;
    out.width = width_;
    out.height = height_;
    out.channels = 4;
    out.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo());
    gl_.ReadBuffer(frameFbo() ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return out;
}

namespace {

// The caller's end of a read under way. It holds only a weak pointer, so it may outlive the
// renderer; take then returns nothing and underWay is false. An empty take alone can mean waiting,
// lost or already taken, and underWay tells the first from the others.
class GlPixelRead final : public PixelRead {
  public:
    explicit GlPixelRead(std::weak_ptr<GlPendingRead> read) : read_(std::move(read)) {}
    ~GlPixelRead() override {
        if (auto read = read_.lock()) read->release();  // not taken: the buffer goes now
    }
    GlPixelRead(const GlPixelRead&) = delete;
    GlPixelRead& operator=(const GlPixelRead&) = delete;

    std::optional<Picture> take() override {
        const auto read = read_.lock();
        if (!read || read->finished()) return std::nullopt;
        const GlFunctions& gl = *read->gl;
        // A timeout of 0 polls without blocking.
        const GLenum status = gl.ClientWaitSync(read->fence, 0, 0);
        if (status == GL_TIMEOUT_EXPIRED) return std::nullopt;
        if (status == GL_WAIT_FAILED) {
            // WebGL answers so once its context is lost, before the page hears of it: the
            // buffer holds nothing then, and a blank picture would be kept as a photo or a
            // creature's picture. The read is lost, as when its renderer goes.
            read->log->write("render: a read-back failed (the GPU context is lost); nothing read");
            read->release();
            return std::nullopt;
        }
        Picture out;
        out.width = read->width;
        out.height = read->height;
        out.channels = 4;
        out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
        gl.BindBuffer(GL_PIXEL_PACK_BUFFER, read->buffer);
        gl.GetBufferSubData(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(out.pixels.size()),
                            out.pixels.data());
        // Left bound, this buffer would receive later ReadPixels calls, whose pointers would be
        // taken as offsets into it.
        gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        // Frees the buffer and marks the read done, so a second take returns nothing.
        read->release();
        return out;
    }
    bool underWay() const override {
        const auto read = read_.lock();
        return read && !read->finished();
    }
    bool rowsBottomUp() const override { return true; }

  private:
    std::weak_ptr<GlPendingRead> read_;
};

}  // namespace

std::unique_ptr<PixelRead> GlRenderer::startRead(GLuint fbo, int width, int height) {
    std::erase_if(reads_, [](const auto& r) { return r->finished(); });
    auto read = std::make_shared<GlPendingRead>();
    read->gl = &gl_;
    read->log = &log_;
    read->width = width;
    read->height = height;
    gl_.GenBuffers(1, &read->buffer);
    gl_.BindBuffer(GL_PIXEL_PACK_BUFFER, read->buffer);
    gl_.BufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 4, nullptr,
                   GL_STREAM_READ);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    gl_.ReadBuffer(fbo ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound, the null pointer means offset 0 in it, and the call can return
    // before the GPU has copied anything.
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl_.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    read->fence = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (!read->fence) {
        log_.write("render: no fence for a read-back; it is read at once");
        gl_.DeleteBuffers(1, &read->buffer);
        return nullptr;
    }
    gl_.Flush();  // the fence must reach the GPU for it ever to pass
    // The list is the lasting owner; without this entry the weak pointer would expire on return
    // and the read would be lost.
    reads_.push_back(read);
    return std::make_unique<GlPixelRead>(read);
}

std::unique_ptr<PixelRead> GlRenderer::startFrameRead() {
    if (!options_.readWithoutWaiting || !valid_ || !hasFrame() || height_ <= 0)
        return Renderer::startFrameRead();
    // The copy is queued on the GPU by startRead, so the underlay must be in the frame before it.
    drawUnderlayForReadBack();
    if (auto read = startRead(frameFbo(), width_, height_)) return read;
    return Renderer::startFrameRead();
}

void GlRenderer::prepareFrameRead() {
    if (valid_) overlay_->keepUnderlayStill();
}

std::unique_ptr<PixelRead> GlRenderer::startCameraRead(Camera& camera) {
    GlFramebuffer* fb =
        valid_ && camera.targetTexture ? resources_->target(camera.targetTexture) : nullptr;
    // Without a target of its own it is drawn into a scratch target and read now.
    if (!options_.readWithoutWaiting || !fb) return Renderer::startCameraRead(camera);
    scene_->collect(camera.engine());
    drawCamera(camera, *fb);
    if (auto read = startRead(fb->fbo, fb->width, fb->height)) return read;
    // readFramebuffer has already turned the rows top down, unlike a GlPixelRead, whose rows run
    // bottom up.
    return std::make_unique<ReadyPixelRead>(
        readFramebuffer(fb->fbo, fb->width, fb->height, 0, 0, fb->width, fb->height,
                        fb->alpha ? PixelFormat::RGBA : PixelFormat::RGB),
        false);
}

void GlRenderer::drawCamera(const Camera& camera, const GlFramebuffer& fb) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    gl_.Viewport(0, 0, fb.width, fb.height);
    gl_.DepthMask(GL_TRUE);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color bg = camera.background;
    // A target without alpha is cleared as opaque, whatever the background's alpha.
    gl_.ClearColor(bg.r, bg.g, bg.b, fb.alpha ? bg.a : 1);
    gl_.ClearDepth(1);
    gl_.Clear((camera.clearColor ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT);
    scene_->draw(camera, fb.width, fb.height);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

Picture GlRenderer::renderCameraToTarget(Camera& camera) {
    const bool alpha = camera.targetTexture && camera.targetTexture->hasAlpha();
    const PixelFormat format = alpha ? PixelFormat::RGBA : PixelFormat::RGB;
    const int w = camera.pixelWidth(), h = camera.pixelHeight();
    if (!valid_) return blankPicture(w, h, format);
    GlFramebuffer scratch;
    // A camera without a target, or one for which no framebuffer is returned, draws into a scratch
    // buffer that is freed below, after the read.
    GlFramebuffer* fb = camera.targetTexture ? resources_->target(camera.targetTexture) : nullptr;
    if (!fb) {
        if (!makeFramebuffer(gl_, scratch, std::max(w, 1), std::max(h, 1), 0, alpha))
            return blankPicture(w, h, format);
        fb = &scratch;
    }
    // Called between frames too (a component's frame hook): gather the scene as it is now.
    scene_->collect(camera.engine());
    drawCamera(camera, *fb);
    Picture p =
        readFramebuffer(fb->fbo, fb->width, fb->height, 0, 0, fb->width, fb->height, format);
    releaseFramebuffer(gl_, scratch);
    return p;
}

}  // namespace pl
