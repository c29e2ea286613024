#pragma once
// Text in DejaVu Sans (regular and bold) through stb_truetype: glyphs are rasterised on first
// use into one shared coverage atlas, at a few fixed pixel sizes; layout turns a text box into
// glyph quads. No GL here: the backend uploads the atlas when its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/picture.h"
#include "platform/render/overlay.h"

namespace pl {

class Log;

// One glyph ready to draw: screen pixels (origin bottom left) and atlas pixels (rows down).
struct GlyphQuad {
    float x0, y0, x1, y1;  // screen rectangle, y0 < y1
    float u0, v0, u1, v1;  // atlas rectangle in pixels, v0 is the top row
};

// Decodes UTF-8; malformed bytes become U+FFFD, one per bad byte.
std::vector<char32_t> decodeUtf8Codepoints(std::string_view text);

class FontLibrary {
  public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kAtlasSize = 1024;  // pixels, square, one byte per pixel

    // Loads the two faces; a missing file is logged ("render: ...") and its text draws nothing.
    explicit FontLibrary(Log& log, std::string regularPath = kRegularPath,
                         std::string boldPath = kBoldPath);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool loaded(bool bold) const;
    // Lays `text` out in its box; appends glyph quads (spaces and missing glyphs give none).
    void layout(const OverlayText& text, std::vector<GlyphQuad>& out);
    // The size in pixels the text takes with the given wrap width (0: no wrapping).
    Vec2 measure(std::string_view utf8, float fontSize, bool bold, float wrapWidth = 0) const;
    // True when the regular face has a glyph for `c` (Latin-1 and Turkish letters do).
    bool hasGlyph(char32_t c) const;

    // A solid spot of full coverage in the atlas (pixels, centre), so plain rectangles can share
    // the atlas with text and draw in the same batch.
    Vec2 whitePixel() const { return {2, 2}; }
    // The coverage atlas (one channel); re-upload when its version changes.
    const Picture& atlas() const { return atlas_; }
    std::uint64_t atlasVersion() const { return atlasVersion_; }

  private:
    struct Face;
    struct Glyph;
    struct Line {
        std::size_t begin = 0, end = 0;  // code points [begin, end)
        float width = 0;
    };
    const Glyph* glyph(int face, char32_t c, int bucket);
    void breakLines(const std::vector<char32_t>& cps, int face, float scale, float maxWidth,
                    std::vector<Line>& lines) const;
    float advance(int face, char32_t c, char32_t next, float scale) const;
    void resetAtlas();

    Log& log_;
    std::vector<std::unique_ptr<Face>> faces_;  // 0 regular, 1 bold
    std::vector<std::unique_ptr<Glyph>> glyphs_;
    Picture atlas_;
    std::uint64_t atlasVersion_ = 1;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool fullLogged_ = false;
};

}  // namespace pl
