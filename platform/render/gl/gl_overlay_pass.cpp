/*
 * Turns an overlay layer into one vertex stream and a list of batches, then draws them in order
 * with blending. build must succeed first: it makes the program, the vertex buffer, a white texel
 * for quads without a picture and the font atlas texture. Each draw refills the CPU-side lists,
 * uploads the atlas if its version changed, then uploads the vertices. Depth testing is off, so
 * item order alone decides what covers what.
 */
#include "platform/render/gl/gl_overlay_pass.h"

#include "platform/render/font.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/gl/gl_shaders.h"
#include "platform/render/texture.h"

namespace pl {

namespace {

// Clamps first, as converting an out-of-range float to a byte is undefined; adding 0.5 rounds, so
// 0.5 becomes 128.
std::uint8_t toByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

// Ids stay 0 until build creates them, so a build that failed early deletes nothing here. The
// context must still be current.
GlOverlayPass::~GlOverlayPass() {
    if (vao_) gl_.DeleteVertexArrays(1, &vao_);
    if (vbo_) gl_.DeleteBuffers(1, &vbo_);
    if (white_) gl_.DeleteTextures(1, &white_);
    if (atlas_) gl_.DeleteTextures(1, &atlas_);
}

bool GlOverlayPass::build(Log& log) {
    if (!program_.build(gl_, log, "overlay", shaders::kOverlayVertex, shaders::kOverlayFragment,
                        {"aPosition", "aUv", "aColor"}))
        return false;
    screen_ = program_.uniform("uScreen");
    mode_ = program_.uniform("uMode");
    sampler_ = program_.uniform("uTexture");
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    // The vertex array records the attribute layout together with the buffer bound at each pointer
    // call, so both are bound before the layout is set.
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, u)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, r)));
    gl_.BindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl_.GenTextures(1, &white_);
    gl_.BindTexture(GL_TEXTURE_2D, white_);
    // The default minifying filter expects mipmaps, and a texture with one level would be
    // incomplete under it.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    gl_.GenTextures(1, &atlas_);
    gl_.BindTexture(GL_TEXTURE_2D, atlas_);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Only the last batch can grow; joining an earlier one would change the drawing order. Two
// pictures sharing a texture give one batch with first 0 and count 12, and a glyph after them
// starts a new batch at 12.
void GlOverlayPass::push(GLuint texture, int mode, const Vertex (&v)[4]) {
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().mode != mode)
        batches_.push_back({texture, mode, vertices_.size(), 0});
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(v[i]);
    batches_.back().count += 6;
}

void GlOverlayPass::addQuad(const OverlayQuad& q) {
    if (q.color.a <= 0) return;
    GLuint tex = white_;
    if (q.texture) {
        tex = resources_.texture(q.texture);
        if (!tex) return;  // an empty picture draws nothing, like an image without a sprite
    }
    const std::uint8_t r = toByte(q.color.r), g = toByte(q.color.g), b = toByte(q.color.b),
                       a = toByte(q.color.a);
    // Pictures are stored top row first, so GL's t runs opposite to v.
    const float u0 = q.uvRect.x, v0 = 1 - q.uvRect.y, u1 = q.uvRect.z, v1 = 1 - q.uvRect.w;
    // A full uvRect of 0, 0, 1, 1 gives corners 0 and 1 t = 1, the last stored row, and corners 2
    // and 3 t = 0, the first.
    const Vertex v[4] = {{q.corners[0].x, q.corners[0].y, u0, v0, r, g, b, a},
                         {q.corners[1].x, q.corners[1].y, u1, v0, r, g, b, a},
                         {q.corners[2].x, q.corners[2].y, u1, v1, r, g, b, a},
                         {q.corners[3].x, q.corners[3].y, u0, v1, r, g, b, a}};
    push(tex, 0, v);
}

void GlOverlayPass::addText(const OverlayText& t) {
    if (t.color.a <= 0 || t.text.empty()) return;
    glyphs_.clear();
    fonts_.layout(t, glyphs_);
    const std::uint8_t r = toByte(t.color.r), g = toByte(t.color.g), b = toByte(t.color.b),
                       a = toByte(t.color.a);
    const float inv = 1.0f / static_cast<float>(FontLibrary::kAtlasSize);
    for (const GlyphQuad& q : glyphs_) {
        const float u0 = q.u0 * inv, u1 = q.u1 * inv, vTop = q.v0 * inv, vBottom = q.v1 * inv;
        const Vertex v[4] = {{q.x0, q.y0, u0, vBottom, r, g, b, a},
                             {q.x1, q.y0, u1, vBottom, r, g, b, a},
                             {q.x1, q.y1, u1, vTop, r, g, b, a},
                             {q.x0, q.y1, u0, vTop, r, g, b, a}};
        push(atlas_, 1, v);
    }
}

void GlOverlayPass::uploadAtlas() {
    if (atlasVersion_ == fonts_.atlasVersion()) return;
    atlasVersion_ = fonts_.atlasVersion();
    const Picture& p = fonts_.atlas();
    gl_.BindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte per texel, so its rows need not be a multiple of the default four
    // bytes.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, p.width, p.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                   p.pixels.data());
}

void GlOverlayPass::draw(const OverlayLayer& layer, int width, int height) {
    vertices_.clear();
    batches_.clear();
    for (const OverlayItem& item : layer.items) {
        if (item.kind == OverlayItem::Kind::Quad)
            addQuad(item.quad);
        else
            addText(item.text);
    }
    if (vertices_.empty()) return;
    // Runs after the text is laid out, so any change layout made to the atlas reaches the texture
    // before drawing.
    uploadAtlas();

    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    // Alpha uses a source factor of one, so coverage adds up: 0.5 over 0.5 leaves 0.75.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    gl_.Uniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
    gl_.Uniform1i(sampler_, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    // Growing to twice the need spares reallocations: one quad is 6 vertices of 20 bytes, so 120
    // bytes reserve 240 and a second quad fits.
    if (bytes > vboCapacity_) {
        vboCapacity_ = bytes * 2;
        gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr,
                       GL_STREAM_DRAW);
    }
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    // No batch has mode -1, so the first one sets the uniform.
    int mode = -1;
    for (const Batch& b : batches_) {
        if (b.mode != mode) gl_.Uniform1i(mode_, mode = b.mode);
        gl_.BindTexture(GL_TEXTURE_2D, b.texture);
        gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    gl_.BindVertexArray(0);
}

}  // namespace pl
