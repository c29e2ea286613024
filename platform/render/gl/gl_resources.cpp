#include "platform/render/gl/gl_resources.h"

#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"

namespace pl {

namespace {

// The interleaved vertex: position, normal, colour (bytes).
struct Vertex {
    float px, py, pz;
    float nx, ny, nz;
    std::uint8_t r, g, b, a;
};

std::uint8_t toByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

GlResources::~GlResources() {
    releaseAll();
}

void GlResources::release(MeshEntry& e) {
    if (e.gpu.vao) gl_.DeleteVertexArrays(1, &e.gpu.vao);
    if (e.gpu.vbo) gl_.DeleteBuffers(1, &e.gpu.vbo);
    if (e.gpu.ibo) gl_.DeleteBuffers(1, &e.gpu.ibo);
    e.gpu = {};
}

void GlResources::upload(MeshEntry& e, const Mesh& m) {
    e.version = m.version();
    e.empty = !m.valid() || m.indices.empty();
    if (e.empty) return;
    if (!e.gpu.vao) {
        gl_.GenVertexArrays(1, &e.gpu.vao);
        gl_.GenBuffers(1, &e.gpu.vbo);
        gl_.GenBuffers(1, &e.gpu.ibo);
        gl_.BindVertexArray(e.gpu.vao);
        gl_.BindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
        gl_.EnableVertexAttribArray(0);
        gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        gl_.EnableVertexAttribArray(1);
        gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, nx)));
        gl_.EnableVertexAttribArray(2);
        gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, r)));
    } else {
        gl_.BindVertexArray(e.gpu.vao);
        gl_.BindBuffer(GL_ARRAY_BUFFER, e.gpu.vbo);
    }
    std::vector<Vertex> v(m.positions.size());
    const bool colored = m.colors.size() == m.positions.size();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const Vec3 p = m.positions[i], n = m.normals[i];
        const Color c = colored ? m.colors[i] : Color::white();
        v[i] = {p.x, p.y, p.z, n.x, n.y, n.z, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    }
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(),
                   GL_STATIC_DRAW);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                   m.indices.data(), GL_STATIC_DRAW);
    e.gpu.indexCount = static_cast<GLsizei>(m.indices.size());
    gl_.BindVertexArray(0);
}

const GlMesh* GlResources::mesh(const std::shared_ptr<Mesh>& m) {
    if (!m) return nullptr;
    auto [it, added] = meshes_.try_emplace(m.get());
    MeshEntry& e = it->second;
    if (!added && e.owner.expired()) {  // a new mesh at the address of a destroyed one
        release(e);
        e.version = 0;
    }
    e.owner = m;
    if (e.version != m->version()) upload(e, *m);
    return e.empty ? nullptr : &e.gpu;
}

void GlResources::upload(TextureEntry& e, const Texture& t) {
    e.version = t.version();
    const Picture& p = t.picture();
    if (!p.valid()) {
        if (e.id) gl_.DeleteTextures(1, &e.id);
        e.id = 0;
        return;
    }
    const GLenum format = p.channels == 4 ? GL_RGBA : GL_RGB;
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (e.id && e.width == p.width && e.height == p.height && e.channels == p.channels) {
        gl_.BindTexture(GL_TEXTURE_2D, e.id);
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p.width, p.height, format, GL_UNSIGNED_BYTE,
                          p.pixels.data());
        return;
    }
    if (!e.id) gl_.GenTextures(1, &e.id);
    gl_.BindTexture(GL_TEXTURE_2D, e.id);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, p.channels == 4 ? GL_RGBA8 : GL_RGB8, p.width, p.height, 0,
                   format, GL_UNSIGNED_BYTE, p.pixels.data());
    e.width = p.width;
    e.height = p.height;
    e.channels = p.channels;
}

GLuint GlResources::texture(const std::shared_ptr<const Texture>& t) {
    if (!t) return 0;
    auto [it, added] = textures_.try_emplace(t.get());
    TextureEntry& e = it->second;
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
    for (auto it = meshes_.begin(); it != meshes_.end();)
        if (it->second.owner.expired()) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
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
    for (auto& [k, e] : meshes_)
        release(e);
    meshes_.clear();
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
