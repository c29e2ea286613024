#include "platform/render/gl/gl_resources.h"

#include <bit>
#include <cstring>

#include <vector>

#include "platform/render/render_target.h"
#include "platform/render/texture.h"

namespace pl {

GlResources::~GlResources() {
    releaseAll();
}

void GlResources::upload(TextureEntry& e, const Texture& t) {
    e.version = t.version();
    const Picture& p = t.picture();
    if (t.external() && p.width > 0 && p.height > 0) {
        if (!e.id) {
            gl_.GenTextures(1, &e.id);
            gl_.BindTexture(GL_TEXTURE_2D, e.id);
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
        e.opaque = true;
        return;
    }
    if (!p.valid()) {
        if (e.id) gl_.DeleteTextures(1, &e.id);
        e.id = 0;
        return;
    }
    // Textures are kept as RGBA: a software rasteriser samples them fastest, and converting RGB
    // here is quicker than the driver's generic conversion (the camera feed changes each frame).
    const std::uint8_t* pixels = p.pixels.data();
    e.opaque = true;
    if (p.channels == 4) {
        // The AND of every pixel word keeps alpha 255 only if all are; the loop vectorises.
        std::uint32_t all = 0xFFFFFFFFu;
        const std::size_t n = p.pixels.size() / 4;
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t w;
            std::memcpy(&w, &p.pixels[i * 4], 4);
            all &= w;
        }
        const std::uint32_t alpha = std::endian::native == std::endian::little ? all >> 24 : all;
        e.opaque = (alpha & 0xFFu) == 0xFFu;
    }
    if (p.channels == 3) {
        const std::size_t n = static_cast<std::size_t>(p.width) * p.height;
        scratch_.resize(n * 4);
        const std::uint8_t* src = p.pixels.data();
        std::uint8_t* dst = scratch_.data();
        // Whole words per pixel: the compiler turns this into wide shuffles.
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t v = static_cast<std::uint32_t>(src[i * 3]) |
                                    static_cast<std::uint32_t>(src[i * 3 + 1]) << 8 |
                                    static_cast<std::uint32_t>(src[i * 3 + 2]) << 16 | 0xFF000000u;
            std::memcpy(dst + i * 4, &v, 4);
        }
        pixels = scratch_.data();
    }
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (e.id && e.width == p.width && e.height == p.height) {
        gl_.BindTexture(GL_TEXTURE_2D, e.id);
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE,
                          pixels);
        return;
    }
    if (!e.id) gl_.GenTextures(1, &e.id);
    gl_.BindTexture(GL_TEXTURE_2D, e.id);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   pixels);
    e.width = p.width;
    e.height = p.height;
    e.channels = p.channels;
}

GLuint GlResources::texture(const std::shared_ptr<const Texture>& t, bool* opaque) {
    if (!t) return 0;
    auto [it, added] = textures_.try_emplace(t.get());
    TextureEntry& e = it->second;
    if (!added && e.owner.expired()) {
        if (e.id) gl_.DeleteTextures(1, &e.id);
        e = {};
    }
    e.owner = t;
    if (e.version != t->version()) upload(e, *t);
    if (opaque) *opaque = e.opaque;
    return e.id;
}

GlFramebuffer* GlResources::target(const std::shared_ptr<RenderTarget>& t) {
    if (!t || t->width() <= 0 || t->height() <= 0) return nullptr;
    auto [it, added] = targets_.try_emplace(t.get());
    TargetEntry& e = it->second;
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
    if (fb.samples)
        gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, fb.samples, GL_DEPTH24_STENCIL8, width,
                                          height);
    else
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               fb.depth);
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
    fb.fbo = fb.color = fb.depth = 0;
}

}  // namespace pl
