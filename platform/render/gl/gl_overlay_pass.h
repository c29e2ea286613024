#pragma once
// Draws overlay layers (the user interface) into the bound framebuffer: quads batched by
// texture, text through the font atlas.

#include <vector>

#include "platform/render/gl/gl_functions.h"
#include "platform/render/gl/gl_program.h"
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

    // Draws one layer at a `width` x `height` pixel frame.
    void draw(const OverlayLayer& layer, int width, int height);

  private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    struct Batch {
        GLuint texture;
        int mode;  // 0 picture, 1 text
        std::size_t first, count;
    };
    void addQuad(const OverlayQuad& q);
    void addText(const OverlayText& t);
    void push(GLuint texture, int mode, const Vertex (&v)[4]);
    void uploadAtlas();

    const GlFunctions& gl_;
    GlResources& resources_;
    FontLibrary& fonts_;
    GlProgram program_;
    GLint screen_ = -1, mode_ = -1, sampler_ = -1;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0, atlas_ = 0;
    std::uint64_t atlasVersion_ = 0;
    std::size_t vboCapacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace pl
