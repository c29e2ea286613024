#pragma once
// Draws overlay layers (the user interface) into the bound framebuffer: quads batched by
// texture, text through the font atlas.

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

  private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
        float mode;  // 0 picture, 1 atlas coverage (text and plain colours)
    };
    struct Batch {
        GLuint texture;
        bool blend;  // false for fully opaque quads: cheaper for a software rasteriser
        std::size_t first, count;
    };
    void addQuad(const OverlayQuad& q);
    void addText(const OverlayText& t);
    void push(GLuint texture, bool blend, const Vertex (&v)[4]);
    void uploadAtlas();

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
};

}  // namespace pl
