/*
 * Turns a frame's overlay layers into one shared vertex list plus a list of batches, then draws
 * any layer from that list by its index. After build, prepare runs once a frame: it sends each
 * item through addQuad or addText into push, records which batches belong to which layer, and
 * fills the buffer and the atlas texture that the draw calls read. One untinted picture may be
 * held back as the underlay: presentUnderlay hands its position to the page, and drawUnderlay
 * paints it for a read-back. Those calls rely on the state left by the latest prepare, while the
 * record of what the page shows outlives the frame.
 */
#include "platform/render/gl/internal/gl_overlay_pass.h"

#include <algorithm>

#include "platform/render/gl/gl_resources.h"
#include "platform/render/gl/internal/gl_shaders.h"
#include "platform/render/internal/font.h"
#include "platform/render/texture.h"

namespace pl {

namespace {

// Clamps before scaling, so 1.7 gives 255 rather than wrapping round. The added half rounds to
// nearest: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t toByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

// The names stay 0 until build creates them, so a pass whose programs did not link has nothing to
// delete here.
GlOverlayPass::~GlOverlayPass() {
    if (vao_) gl_.DeleteVertexArrays(1, &vao_);
    if (vbo_) gl_.DeleteBuffers(1, &vbo_);
    if (atlas_) gl_.DeleteTextures(1, &atlas_);
}

// Both programs are built before any buffer or texture is created, so a false return leaves those
// names at 0.
bool GlOverlayPass::build(Log& log) {
    if (!program_.build(gl_, log, "overlay", shaders::kOverlayVertex, shaders::kOverlayFragment,
                        {"aPosition", "aUv", "aColor", "aMode"}))
        return false;
    if (!pictureProgram_.build(gl_, log, "picture", shaders::kOverlayVertex,
                               shaders::kPictureFragment, {"aPosition", "aUv", "aColor", "aMode"}))
        return false;
    pictureScreen_ = pictureProgram_.uniform("uScreen");
    pictureSampler_ = pictureProgram_.uniform("uTexture");
    screen_ = program_.uniform("uScreen");
    sampler_ = program_.uniform("uTexture");
    gl_.GenVertexArrays(1, &vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.BindVertexArray(vao_);
    // VertexAttribPointer records the buffer bound at that moment, so vbo_ must be bound first.
    // prepare later replaces the buffer's storage but keeps its name, and this vertex array stays
    // valid.
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, u)));
    gl_.EnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, r)));
    gl_.EnableVertexAttribArray(3);
    gl_.VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, mode)));
    gl_.BindVertexArray(0);

    gl_.GenTextures(1, &atlas_);
    gl_.BindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has a single level. The default minifying filter expects mipmaps and would leave
    // the texture incomplete. Its pixels arrive later, in uploadAtlas.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Joins the quad to the last batch only when the texture is the same, so the painting order is
// kept. Two atlas quads, a picture and another atlas quad make three batches of 12, 6 and 6
// vertices.
void GlOverlayPass::push(GLuint texture, const Vertex (&v)[4]) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size(), 0});
    // Two triangles sharing the diagonal from corner 0 to corner 2, so the corners must come in
    // order around the quad.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(v[i]);
    batches_.back().count += 6;
}

void GlOverlayPass::pictureVertices(const OverlayQuad& q, std::uint8_t r, std::uint8_t g,
                                    std::uint8_t b, std::uint8_t a, Vertex (&out)[4]) {
    // Pictures are stored top row first, so GL's t runs opposite to v.
    const float u0 = q.uvRect.x, v0 = 1 - q.uvRect.y, u1 = q.uvRect.z, v1 = 1 - q.uvRect.w;
    // Corners run bottom left, bottom right, top right, top left. The bottom edge takes v0: with
    // uvRect.y = 0 that is 1, the last stored row.
    out[0] = {q.corners[0].x, q.corners[0].y, u0, v0, r, g, b, a, 0};
    out[1] = {q.corners[1].x, q.corners[1].y, u1, v0, r, g, b, a, 0};
    out[2] = {q.corners[2].x, q.corners[2].y, u1, v1, r, g, b, a, 0};
    out[3] = {q.corners[3].x, q.corners[3].y, u0, v1, r, g, b, a, 0};
}

// Returns true when it has claimed the quad, and addQuad then adds nothing for it. On false the
// quad is drawn like any other picture.
bool GlOverlayPass::takeUnderlay(const OverlayQuad& q) {
    // Only what nothing is drawn under, untinted, can be left to the page.
    const bool white = q.color.r >= 1 && q.color.g >= 1 && q.color.b >= 1 && q.color.a >= 1;
    // An empty vertex list proves that nothing visible came earlier in the frame, and the
    // underlayTexture_ test limits a frame to one underlay.
    if (!white || !vertices_.empty() || underlayTexture_ || q.texture->width() <= 0 ||
        q.texture->height() <= 0)
        return false;
    underlayTexture_ = q.texture;
    for (int i = 0; i < 4; ++i)
        underlayCorners_[i] = q.corners[i];
    underlayUv_ = q.uvRect;
    // Its vertices go in after the frame's own, for a read-back's drawUnderlay.
    pictureVertices(q, 255, 255, 255, 255, underlayVertices_);
    return true;
}

void GlOverlayPass::addQuad(const OverlayQuad& q, bool mayGoUnder) {
    // A fully transparent quad leaves no vertices, so it does not stop a later picture from
    // becoming the underlay.
    if (q.color.a <= 0) return;
    if (mayGoUnder && q.texture && q.texture->showUnder() && takeUnderlay(q)) return;
    const std::uint8_t r = toByte(q.color.r), g = toByte(q.color.g), b = toByte(q.color.b),
                       a = toByte(q.color.a);
    if (!q.texture) {
        // A plain rectangle: the atlas's white spot, so it batches with the text around it.
        const float inv = 1.0f / static_cast<float>(FontLibrary::kAtlasSize);
        // All four corners share this one texture point, so the whole rectangle samples the same
        // spot and its colour comes from the vertices alone.
        const float u = fonts_.whitePixel().x * inv, v = fonts_.whitePixel().y * inv;
        Vertex quad[4];
        for (int i = 0; i < 4; ++i)
            quad[i] = {q.corners[i].x, q.corners[i].y, u, v, r, g, b, a, 1};
        push(atlas_, quad);
        return;
    }
    const GLuint tex = resources_.texture(q.texture);
    if (!tex) return;  // an empty picture draws nothing
    Vertex v[4];
    pictureVertices(q, r, g, b, a, v);
    push(tex, v);
}

void GlOverlayPass::addText(const OverlayText& t) {
    if (t.color.a <= 0 || t.text.empty()) return;
    // glyphs_ is a member so that its memory is reused from one text to the next.
    glyphs_.clear();
    fonts_.layout(t, glyphs_);
    const std::uint8_t r = toByte(t.color.r), g = toByte(t.color.g), b = toByte(t.color.b),
                       a = toByte(t.color.a);
    const float inv = 1.0f / static_cast<float>(FontLibrary::kAtlasSize);
    for (const GlyphQuad& q : glyphs_) {
        // Glyph positions in the atlas are in texels and are divided by its size to give 0 to 1.
        // The atlas has its top row first while screen y grows upwards, so y0 is paired with v1.
        const float u0 = q.u0 * inv, u1 = q.u1 * inv, vTop = q.v0 * inv, vBottom = q.v1 * inv;
        const Vertex v[4] = {{q.x0, q.y0, u0, vBottom, r, g, b, a, 1},
                             {q.x1, q.y0, u1, vBottom, r, g, b, a, 1},
                             {q.x1, q.y1, u1, vTop, r, g, b, a, 1},
                             {q.x0, q.y1, u0, vTop, r, g, b, a, 1}};
        push(atlas_, v);
    }
}

void GlOverlayPass::uploadAtlas() {
    // Skips the upload while the font library reports the version already held, which is the usual
    // case once the glyphs in use are present.
    if (atlasVersion_ == fonts_.atlasVersion()) return;
    atlasVersion_ = fonts_.atlasVersion();
    const Picture& p = fonts_.atlas();
    gl_.BindTexture(GL_TEXTURE_2D, atlas_);
    // Rows of one-byte texels are packed tightly. With GL's default alignment of 4, a width that
    // is not a multiple of 4 would be read skewed.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, p.width, p.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                   p.pixels.data());
}

void GlOverlayPass::prepare(const std::vector<const OverlayLayer*>& layers) {
    vertices_.clear();
    batches_.clear();
    layerBatches_.clear();
    // Only this frame's choice is dropped. shownUnder_ stays, because presentUnderlay needs it to
    // tell the old picture to stop.
    underlayTexture_.reset();
    for (const OverlayLayer* layer : layers) {
        const std::size_t first = batches_.size();
        for (const OverlayItem& item : layer->items) {
            if (item.kind == OverlayItem::Kind::Quad)
                addQuad(item.quad, layer->behind3D);
            else
                addText(item.text);
        }
        // Empty layers get an entry too, so draw's index matches the position in `layers`. The
        // separator batch pushed next lies outside this range: after a first layer of two batches,
        // [0, 2), the next layer starts at 3.
        layerBatches_.push_back({first, batches_.size()});
        // A batch never spans two layers: the next layer may be drawn after the 3D view.
        if (!batches_.empty()) batches_.push_back({0, vertices_.size(), 0});
    }
    // These six vertices belong to no batch, so draw passes over them.
    if (underlayTexture_) {
        underlayFirst_ = vertices_.size();
        for (int i : {0, 1, 2, 0, 2, 3})
            vertices_.push_back(underlayVertices_[i]);
    }
    // Runs after all text is laid out, so an atlas change made by the layout is in the texture
    // before drawing.
    uploadAtlas();
    if (vertices_.empty()) return;
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    // The capacity never shrinks, which keeps the store the same size from frame to frame once the
    // largest has been seen.
    vboCapacity_ = std::max(vboCapacity_, bytes);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
}

void GlOverlayPass::beginPictures(int width, int height) {
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    pictureProgram_.use();
    gl_.Uniform2f(pictureScreen_, static_cast<float>(width), static_cast<float>(height));
    // Uniforms go to the program in use, so use() has to come before them. The unit chosen next is
    // the one that later BindTexture calls fill.
    gl_.Uniform1i(pictureSampler_, 0);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(vao_);
}

void GlOverlayPass::draw(std::size_t layer, int width, int height) {
    if (layer >= layerBatches_.size()) return;
    const auto [first, end] = layerBatches_[layer];
    if (first == end) return;
    // Every quad blends, opaque or not: Mesa's llvmpipe keeps tens of MB for opaque textured
    // quads of many pictures, and blending them costs it no measurable time.
    gl_.Enable(GL_BLEND);
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    beginPictures(width, height);
    // beginPictures has already set up the picture program. Setting this one too lets the loop
    // switch between them without sending uniforms again.
    program_.use();
    gl_.Uniform2f(screen_, static_cast<float>(width), static_cast<float>(height));
    gl_.Uniform1i(sampler_, 0);
    bool atlasProgram = true;
    for (std::size_t i = first; i < end; ++i) {
        const Batch& b = batches_[i];
        if (b.count == 0) continue;
        // Changes program only where the batches pass from atlas to picture or back.
        if ((b.texture == atlas_) != atlasProgram) {
            atlasProgram = b.texture == atlas_;
            (atlasProgram ? program_ : pictureProgram_).use();
        }
        gl_.BindTexture(GL_TEXTURE_2D, b.texture);
        gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    }
    gl_.BindVertexArray(0);
}

void GlOverlayPass::presentUnderlay(int height) {
    const std::shared_ptr<const Texture> shown = shownUnder_.lock();
    // The old picture is told to stop before the new one is placed. The weak pointer lets a
    // texture that has been destroyed simply drop out.
    if (shown && shown != underlayTexture_ && shown->showUnder()) shown->showUnder()(nullptr);
    shownUnder_ = underlayTexture_;
    if (!underlayTexture_) return;
    // Corners 0, 1, 3 are the picture's bottom left, bottom right and top left at the shown
    // part's edges; the page places the whole picture, so extend them to its own corners.
    const Vec2 origin = underlayCorners_[0];
    const Vec2 alongU = underlayCorners_[1] - origin, alongV = underlayCorners_[3] - origin;
    const float du = underlayUv_.z - underlayUv_.x, dv = underlayUv_.w - underlayUv_.y;
    // A part with no width or height in the picture cannot be extended to the whole, and the
    // divisions below would be by zero.
    if (du == 0 || dv == 0) return;
    // With u from 0.25 to 0.75 shown between x = 100 and 300, u = 0 lands at 100 + 200 * (-0.25 /
    // 0.5) = 0 and u = 1 at 400. The returned y is measured from the top.
    auto at = [&](float u, float v) {
        const Vec2 p =
            origin + alongU * ((u - underlayUv_.x) / du) + alongV * ((v - underlayUv_.y) / dv);
        return Vec2{p.x, static_cast<float>(height) - p.y};
    };
    const Vec2 tl = at(0, 1), tr = at(1, 1), bl = at(0, 0);
    const Texture::Placement place{tl.x, tl.y, tr.x, tr.y, bl.x, bl.y};
    underlayTexture_->showUnder()(&place);
}

void GlOverlayPass::keepUnderlayStill() {
    const auto shown = shownUnder_.lock();
    if (shown && shown->keepStill()) shown->keepStill()();
}

void GlOverlayPass::drawUnderlay(int width, int height) {
    if (!underlayTexture_) return;
    const GLuint tex = resources_.texture(underlayTexture_);
    if (!tex) return;
    gl_.Enable(GL_BLEND);
    // The frame holds premultiplied colour over nothing: the picture shows where it is clear.
    gl_.BlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    // With the blending set above, a pixel whose stored alpha is 0.25 takes 75% of the picture on
    // top of its own colour.
    beginPictures(width, height);
    gl_.BindTexture(GL_TEXTURE_2D, tex);
    gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(underlayFirst_), 6);
    gl_.BindVertexArray(0);
    // Puts back the blend factors that draw uses; blending itself stays enabled.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace pl
