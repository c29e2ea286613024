#pragma once
// Draws overlay layers (the user interface) into the bound framebuffer: quads batched by
// texture, text through the font atlas.

#include <memory>
#include <vector>

#include "platform/render/gl/gl_functions.h"
#include "platform/render/gl/internal/gl_program.h"
#include "platform/render/overlay.h"

namespace pl {

class FontLibrary;
class GlResources;
class Log;
struct GlyphQuad;

class GlOverlayPass {
  public:
    GlOverlayPass(const GlFunctions& gl, GlResources& resources, FontLibrary& fonts)
        : gl_(gl), resources_(resources), fonts_(fonts) {}
    ~GlOverlayPass();
    bool build(Log& log);

    // Builds the vertices of `layers` (in the order they will be drawn), uploads the pictures,
    // the glyph atlas and the vertices. Call once per frame before any drawing: updating a
    // texture or buffer that queued draws still use would make the driver wait for them.
    void prepare(const std::vector<const OverlayLayer*>& layers);
    // Draws prepared layer `layer` (an index into prepare's list) at `width` x `height` pixels.
    void draw(std::size_t layer, int width, int height);

    // True when the prepared frame starts with a picture the page shows under the drawing
    // (Texture::showUnder): it was left out, and the frame must be clear there.
    bool hasUnderlay() const { return underlayTexture_ != nullptr; }
    // Tells the page where this frame's underlay goes (or that it shows none any more), for a
    // frame of `height` pixels.
    void presentUnderlay(int height);
    // Draws the prepared underlay under what the bound framebuffer holds (a read-back's frame
    // then looks as the page shows it). Nothing when the frame has none.
    void drawUnderlay(int width, int height);
    // Asks the picture the page shows under the drawing to keep its frame for a coming read-back
    // (Texture::keepStill).
    void keepUnderlayStill();

  private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
        float mode;  // 0 picture, 1 atlas coverage (text and plain colours)
    };
    struct Batch {
        GLuint texture;
        std::size_t first, count;
    };
    void addQuad(const OverlayQuad& q, bool mayGoUnder);
    bool takeUnderlay(const OverlayQuad& q);
    // The quad of picture `q`, tinted r, g, b, a.
    static void pictureVertices(const OverlayQuad& q, std::uint8_t r, std::uint8_t g,
                                std::uint8_t b, std::uint8_t a, Vertex (&out)[4]);
    void addText(const OverlayText& t);
    void push(GLuint texture, const Vertex (&v)[4]);
    void uploadAtlas();
    // Depth and culling off, the picture program set for `width` x `height`, the quads bound.
    void beginPictures(int width, int height);

    const GlFunctions& gl_;
    GlResources& resources_;
    FontLibrary& fonts_;
    GlProgram program_, pictureProgram_;
    GLint screen_ = -1, sampler_ = -1, pictureScreen_ = -1, pictureSampler_ = -1;
    GLuint vao_ = 0, vbo_ = 0, atlas_ = 0;
    std::uint64_t atlasVersion_ = 0;
    std::size_t vboCapacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::pair<std::size_t, std::size_t>> layerBatches_;  // [first, end) per layer
    std::vector<GlyphQuad> glyphs_;
    // This frame's underlay and its quad (drawn from vertices_[underlayFirst_]); the texture the
    // page was last told to show, so it can be told to stop.
    std::shared_ptr<const Texture> underlayTexture_;
    Vec2 underlayCorners_[4];
    Vec4 underlayUv_;
    Vertex underlayVertices_[4]{};
    std::size_t underlayFirst_ = 0;
    std::weak_ptr<const Texture> shownUnder_;
};

}  // namespace pl
