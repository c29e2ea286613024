/*
 * Keeps GL textures and framebuffers in step with CPU-side objects, and builds and frees the
 * framebuffers themselves. A lookup in texture() or target() makes or refreshes the GPU copy on
 * the spot. The map keys are raw pointers that keep nothing alive; the weak owner stored beside
 * each tells whether the address still means the same object. Creating, filling and deleting need
 * the GL context current, the destructor included, and can change the texture and framebuffer
 * bindings.
 */
#include "platform/render/gl/gl_resources.h"

#include <algorithm>
#include <cstring>

#include <vector>

#include "platform/render/render_target.h"
#include "platform/render/texture.h"

namespace pl {

GlResources::~GlResources() {
    releaseAll();
}

void GlResources::upload(TextureEntry& e, const Texture& t) {
    // Recorded before the picture is looked at, so an empty or external one is not tried again
    // until its version changes.
    e.version = t.version();
    const Picture& p = t.pixelsForUpload();
    // An external texture is filled by its own callback, which gets the GL name with that texture
    // already bound. The picture supplies only the size here.
    if (t.external() && p.width > 0 && p.height > 0) {
        if (!e.id) {
            gl_.GenTextures(1, &e.id);
            gl_.BindTexture(GL_TEXTURE_2D, e.id);
            // The default minifying filter expects mipmaps, and the texture would be incomplete
            // without them; linear filtering needs the base level alone.
            gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        gl_.BindTexture(GL_TEXTURE_2D, e.id);
        t.external()(e.id);
        e.width = p.width;
        e.height = p.height;
        e.channels = 4;
        return;
    }
    if (!p.valid()) {
        if (e.id) gl_.DeleteTextures(1, &e.id);
        e.id = 0;
        return;
    }
    // Textures are kept as RGBA: a software rasteriser samples them fastest, and converting RGB
    // here is quicker than the driver's generic conversion. RGB pictures go up in bands of rows,
    // so the conversion's scratch stays small whatever the picture's size.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgb = p.channels == 3;
    if (!e.id) gl_.GenTextures(1, &e.id);
    gl_.BindTexture(GL_TEXTURE_2D, e.id);
    if (e.width == p.width && e.height == p.height) {
        if (!rgb)
            gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE,
                              p.pixels.data());
    } else {
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // For RGB the null pointer allocates storage without filling it; the bands below then
        // write every row.
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       rgb ? nullptr : p.pixels.data());
        e.width = p.width;
        e.height = p.height;
    }
    e.channels = p.channels;
    if (rgb) {
        const std::size_t w = static_cast<std::size_t>(p.width);
        // A picture 150 rows high goes up as bands of 64, 64 and 22 rows, starting at rows 0, 64
        // and 128.
        for (int y = 0; y < p.height; y += kRgbBandRows) {
            const int rows = std::min(kRgbBandRows, p.height - y);
            const std::size_t n = w * static_cast<std::size_t>(rows);
            scratch_.resize(n * 4);
            const std::uint8_t* src = p.pixels.data() + static_cast<std::size_t>(y) * w * 3;
            std::uint8_t* dst = scratch_.data();
            // Whole words per pixel: the compiler turns this into wide shuffles.
            for (std::size_t i = 0; i < n; ++i) {
                // Red lands in the lowest byte and opaque alpha in the highest, so a little-endian
                // machine stores R, G, B, A. Bytes 10, 20, 30 become 0xFF1E140A, in memory 0A 14
                // 1E FF.
                const std::uint32_t v = static_cast<std::uint32_t>(src[i * 3]) |
                                        static_cast<std::uint32_t>(src[i * 3 + 1]) << 8 |
                                        static_cast<std::uint32_t>(src[i * 3 + 2]) << 16 |
                                        0xFF000000u;
                std::memcpy(dst + i * 4, &v, 4);
            }
            gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, y, p.width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                              scratch_.data());
        }
    }
    // The GPU holds a GPU-only picture now.
    t.pixelsUploaded();
}

GLuint GlResources::texture(const std::shared_ptr<const Texture>& t) {
    if (!t) return 0;
    auto [it, added] = textures_.try_emplace(t.get());
    TextureEntry& e = it->second;
    // A dead owner under a known key means a new texture was given the old one's address. The
    // entry is reset so that the stale version and size are not taken for the new object's.
    if (!added && e.owner.expired()) {
        if (e.id) gl_.DeleteTextures(1, &e.id);
        e = {};
    }
    e.owner = t;
    if (e.version != t->version()) upload(e, *t);
    return e.id;
}

GlFramebuffer* GlResources::target(const std::shared_ptr<RenderTarget>& t) {
    if (!t || t->width() <= 0 || t->height() <= 0) return nullptr;
    auto [it, added] = targets_.try_emplace(t.get());
    TargetEntry& e = it->second;
    // The address was reused here too. Releasing zeroes fbo, which makes the test below build a
    // new framebuffer even when the size is the same.
    if (!added && e.owner.expired()) releaseFramebuffer(gl_, e.fb);
    e.owner = t;
    if (e.fb.fbo == 0 || e.fb.width != t->width() || e.fb.height != t->height()) {
        if (!makeFramebuffer(gl_, e.fb, t->width(), t->height(), 0, t->hasAlpha())) {
            targets_.erase(it);
            return nullptr;
        }
    }
    return &e.fb;
}

void GlResources::collect() {
    for (auto it = textures_.begin(); it != textures_.end();)
        if (it->second.owner.expired()) {
            if (it->second.id) gl_.DeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    for (auto it = targets_.begin(); it != targets_.end();)
        if (it->second.owner.expired()) {
            releaseFramebuffer(gl_, it->second.fb);
            it = targets_.erase(it);
        } else {
            ++it;
        }
}

// Both maps end empty, so the destructor's call after an explicit one deletes nothing twice.
void GlResources::releaseAll() {
    for (auto& [k, e] : textures_)
        if (e.id) gl_.DeleteTextures(1, &e.id);
    textures_.clear();
    for (auto& [k, e] : targets_)
        releaseFramebuffer(gl_, e.fb);
    targets_.clear();
}

bool makeFramebuffer(const GlFunctions& gl, GlFramebuffer& fb, int width, int height, int samples,
                     bool alpha) {
    // This must come before the fields are overwritten: the old sample count tells whether the old
    // colour name is a renderbuffer or a texture.
    releaseFramebuffer(gl, fb);
    fb.width = width;
    fb.height = height;
    fb.samples = samples > 1 ? samples : 0;
    fb.alpha = alpha;
    gl.GenFramebuffers(1, &fb.fbo);
    gl.BindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    if (fb.samples) {
        gl.GenRenderbuffers(1, &fb.color);
        gl.BindRenderbuffer(GL_RENDERBUFFER, fb.color);
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, fb.samples, GL_RGBA8, width, height);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fb.color);
    } else {
        gl.GenTextures(1, &fb.color);
        gl.BindTexture(GL_TEXTURE_2D, fb.color);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      nullptr);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fb.color, 0);
    }
    gl.GenRenderbuffers(1, &fb.depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, fb.depth);
    // Depth needs the same sample count as colour, or the framebuffer is incomplete.
    if (fb.samples)
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, fb.samples, GL_DEPTH24_STENCIL8, width,
                                          height);
    else
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               fb.depth);
    // On success the new framebuffer stays bound, so a caller in the middle of drawing must bind
    // its own again. On failure all three names are back to 0.
    const bool ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) releaseFramebuffer(gl, fb);
    return ok;
}

void releaseFramebuffer(const GlFunctions& gl, GlFramebuffer& fb) {
    if (fb.fbo) gl.DeleteFramebuffers(1, &fb.fbo);
    if (fb.samples) {
        if (fb.color) gl.DeleteRenderbuffers(1, &fb.color);
    } else if (fb.color) {
        gl.DeleteTextures(1, &fb.color);
    }
    if (fb.depth) gl.DeleteRenderbuffers(1, &fb.depth);
    // Zeroed names make a second release do nothing and tell target() to build again; the size and
    // sample count keep their old values.
    fb.fbo = fb.color = fb.depth = 0;
}

}  // namespace pl
