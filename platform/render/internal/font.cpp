/*
 * Turns UTF-8 text into screen quads that sample a single-channel glyph atlas, filled on demand
 * with stb_truetype. Both drawing and measuring decode the text, then break it into lines with
 * unrounded metrics at the requested size. Drawing also fetches a bitmap for each non-blank
 * character at a nearby bucket size and scales it to fit. The atlas, its glyph list and its
 * version number change together, so atlas coordinates hold only until the next reset.
 */
#include "platform/render/internal/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/core/log.h"

namespace pl {

namespace {

// Pixel sizes glyphs are rasterised at; a text uses the nearest size at or above its own and
// is scaled down slightly, which keeps edges smooth.
constexpr int kBuckets[] = {12, 16, 20, 26, 32, 40, 50, 64, 80, 100, 128};

// Accepts a bucket up to 5% below the size, so 21 still uses 20 (21 * 0.95 = 19.95) while 22 moves
// on to 26. Sizes beyond the last bucket also use 128 and are enlarged.
int bucketFor(float size) {
    for (int b : kBuckets)
        if (static_cast<float>(b) >= size * 0.95f) return b;
    return kBuckets[std::size(kBuckets) - 1];
}

// Packs the code point into bits 0-23, the bucket into 24-39 and the face from 40 up, so the
// fields cannot overlap and equal keys mean the same bitmap.
std::uint64_t glyphKey(int face, char32_t c, int bucket) {
    return (static_cast<std::uint64_t>(face) << 40) | (static_cast<std::uint64_t>(bucket) << 24) |
           static_cast<std::uint64_t>(c & 0xFFFFFF);
}

bool isBreak(char32_t c) {
    return c == U' ' || c == U'\t';
}

}  // namespace

// Each malformed byte yields one U+FFFD and decoding resumes at the very next byte, so a truncated
// E2 82 at the end gives two of them. A full E2 82 AC builds up 0x2, 0x82, then 0x20AC.
std::vector<char32_t> decodeUtf8Codepoints(std::string_view s) {
    std::vector<char32_t> out;
    // Every code point consumes at least one byte, so the byte count is an upper bound.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb >> 6) != 2) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (ok && ((len == 2 && c < 0x80) || (len == 3 && c < 0x800) || (len == 4 && c < 0x10000) ||
                   (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF))
            ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// The stb info keeps a pointer into `data`, so the bytes must stay in place and unchanged once the
// font is initialised.
struct FontLibrary::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    int ascent = 0, descent = 0, lineGap = 0;
    // Filled from const methods, so even measuring writes here. Misses are cached too, as glyph 0.
    mutable std::unordered_map<char32_t, int> indexCache;

    int index(char32_t c) const {
        auto it = indexCache.find(c);
        if (it != indexCache.end()) return it->second;
        const int g = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        indexCache.emplace(c, g);
        return g;
    }
    // Pixel sizes refer to the font's em square, not to the distance from ascent to descent.
    float scale(float px) const { return stbtt_ScaleForMappingEmToPixels(&info, px); }
};

struct FontLibrary::Glyph {
    std::uint64_t key = 0;
    int x = 0, y = 0, w = 0, h = 0;  // atlas pixels
    int xoff = 0, yoff = 0;          // bitmap box relative to the pen at the bucket size, y down
};

FontLibrary::FontLibrary(Log& log, std::string regularPath, std::string boldPath) : log_(log) {
    // The order fixes the face indices used everywhere else: 0 is regular, 1 is bold.
    for (const std::string& path : {regularPath, boldPath}) {
        auto face = std::make_unique<Face>();
        // Opening at the end makes tellg() report the file size; a failed open counts as size 0
        // and leaves the face unloaded.
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        if (size > 0 && size < (64 << 20)) {
            face->data.resize(static_cast<std::size_t>(size));
            in.seekg(0);
            if (!in.read(reinterpret_cast<char*>(face->data.data()), size)) face->data.clear();
        }
        if (!face->data.empty()) {
            const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
            face->ok = offset >= 0 && stbtt_InitFont(&face->info, face->data.data(), offset) != 0;
        }
        if (face->ok)
            stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        else
            log_.write("render: cannot load the font " + path + "; its text is not drawn");
        // A face that failed to load is still stored, so that both indices stay valid; callers
        // test `ok` before using it.
        faces_.push_back(std::move(face));
    }
    atlas_.width = atlas_.height = kAtlasSize;
    atlas_.channels = 1;  // coverage only; Picture::valid() is for colour pictures
    atlas_.pixels.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    resetAtlas();
}

FontLibrary::~FontLibrary() = default;

bool FontLibrary::loaded(bool bold) const {
    return faces_[bold ? 1 : 0]->ok;
}

bool FontLibrary::hasGlyph(char32_t c) const {
    return faces_[0]->ok && faces_[0]->index(c) != 0;
}

// Dropping the glyph list along with the pixels forces each glyph to be rasterised again at a new
// position. The version bump marks every earlier atlas coordinate as stale.
void FontLibrary::resetAtlas() {
    std::fill(atlas_.pixels.begin(), atlas_.pixels.end(), 0);
    // The white spot of whitePixel() in the top-left corner, then the first shelf beside it.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            atlas_.pixels[static_cast<std::size_t>(y) * kAtlasSize + x] = 255;
    glyphs_.clear();
    shelfX_ = 6;
    shelfY_ = shelfHeight_ = 0;
    ++atlasVersion_;
}

// Returns the cached glyph or rasterises it into the current shelf. The pointer survives growth of
// the list, since each glyph has its own allocation, but not a reset, which a later call may
// trigger.
const FontLibrary::Glyph* FontLibrary::glyph(int faceIndex, char32_t c, int bucket) {
    const std::uint64_t key = glyphKey(faceIndex, c, bucket);
    // Glyphs are few (a few hundred): a linear probe from the back finds recent ones fast.
    for (auto it = glyphs_.rbegin(); it != glyphs_.rend(); ++it)
        if ((*it)->key == key) return it->get();
    const Face& face = *faces_[faceIndex];
    const int g = face.index(c);
    const float scale = face.scale(static_cast<float>(bucket));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, g, scale, scale, &x0, &y0, &x1, &y1);
    auto glyph = std::make_unique<Glyph>();
    glyph->key = key;
    glyph->w = x1 - x0;
    glyph->h = y1 - y0;
    glyph->xoff = x0;
    glyph->yoff = y0;
    // Glyphs without ink take no atlas space, yet are still cached with a zero size.
    if (glyph->w > 0 && glyph->h > 0) {
        constexpr int pad = 2;  // keeps linear filtering from reaching the neighbours
        // A shelf is as tall as its tallest glyph, so a new one starts below that height.
        if (shelfX_ + glyph->w + pad > kAtlasSize) {
            shelfX_ = 0;
            shelfY_ += shelfHeight_ + pad;
            shelfHeight_ = 0;
        }
        if (shelfY_ + glyph->h + pad > kAtlasSize) {
            if (!fullLogged_) log_.write("render: glyph atlas full, starting it over");
            fullLogged_ = true;
            // The new glyph is not in the list yet, so it outlives the reset and is then placed on
            // the fresh first shelf.
            resetAtlas();
        }
        glyph->x = shelfX_ + pad;
        glyph->y = shelfY_ + pad;
        stbtt_MakeGlyphBitmap(&face.info, &atlas_.pixels[glyph->y * kAtlasSize + glyph->x],
                              glyph->w, glyph->h, kAtlasSize, scale, scale, g);
        shelfX_ += glyph->w + pad;
        shelfHeight_ = std::max(shelfHeight_, glyph->h + pad);
        ++atlasVersion_;
    }
    glyphs_.push_back(std::move(glyph));
    return glyphs_.back().get();
}

// Works in font units and scales at the end. A `next` of 0 means no neighbour and therefore no
// kerning.
float FontLibrary::advance(int faceIndex, char32_t c, char32_t next, float scale) const {
    const Face& face = *faces_[faceIndex];
    const int g = face.index(c);
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face.info, g, &adv, &lsb);
    float a = static_cast<float>(adv);
    if (next) a += static_cast<float>(stbtt_GetGlyphKernAdvance(&face.info, g, face.index(next)));
    return a * scale;
}

// Line ends are exclusive. Empty text gives one empty line, and a trailing newline adds another.
// With advances of 10 and maxWidth 50, "aa bb cc" becomes "aa bb" (width 50) and "cc". A maxWidth
// of 0 or less turns wrapping off.
void FontLibrary::breakLines(const std::vector<char32_t>& cps, int face, float scale,
                             float maxWidth, std::vector<Line>& lines) const {
    Line line;
    std::size_t lastBreak = 0;
    float widthAtBreak = 0;
    bool haveBreak = false;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        if (c == U'\n') {
            line.end = i;
            lines.push_back(line);
            line = {i + 1, i + 1, 0};
            haveBreak = false;
            continue;
        }
        const float a = advance(face, c, i + 1 < cps.size() ? cps[i + 1] : 0, scale);
        // Blanks never trigger a wrap themselves, and a word with no blank before it on its line
        // runs past the limit unbroken.
        if (maxWidth > 0 && !isBreak(c) && line.width + a > maxWidth && haveBreak) {
            // Break at the last space; the space itself is dropped.
            lines.push_back({line.begin, lastBreak, widthAtBreak});
            line.begin = lastBreak + 1;
            line.width = 0;
            // Re-measures what moves to the new line, up to but excluding the current character,
            // whose advance is added below.
            for (std::size_t k = line.begin; k < i; ++k)
                line.width += advance(face, cps[k], cps[k + 1], scale);
            haveBreak = false;
        }
        if (isBreak(c)) {
            // The width is noted before the blank is added, so a wrapped line is aligned without
            // it.
            lastBreak = i;
            widthAtBreak = line.width;
            haveBreak = true;
        }
        line.width += a;
    }
    line.end = cps.size();
    lines.push_back(line);
}

void FontLibrary::layout(const OverlayText& t, std::vector<GlyphQuad>& out) {
    const int faceIndex = t.bold ? 1 : 0;
    const Face& face = *faces_[faceIndex];
    if (!face.ok || t.fontSize <= 0 || t.text.empty()) return;
    const std::vector<char32_t> cps = decodeUtf8Codepoints(t.text);
    const float scale = face.scale(t.fontSize);
    const int bucket = bucketFor(t.fontSize);
    // Size 18 uses bucket 20, so its bitmaps are drawn at 0.9 of their size.
    const float k = t.fontSize / static_cast<float>(bucket);  // bucket pixels to screen pixels
    std::vector<Line> lines;
    breakLines(cps, faceIndex, scale, t.wrap ? t.width : 0, lines);

    // Descent is negative in stb_truetype, so subtracting it adds to the height.
    const float lineHeight =
        static_cast<float>(face.ascent - face.descent + face.lineGap) * scale * t.lineSpacing;
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    // Screen y grows upwards here, so the top edge is y plus height and baselines step downwards.
    const float top = t.y + t.height;
    float blockTop = top;
    // Text 60 high in a box 100 high starts 20 below the top; taller text sticks out equally at
    // both ends.
    if (t.vertical == TextAlign::Middle) blockTop = top - (t.height - textHeight) * 0.5f;
    if (t.vertical == TextAlign::End) blockTop = t.y + textHeight;
    float baseline = blockTop - static_cast<float>(face.ascent) * scale;
    for (const Line& line : lines) {
        float pen = t.x;
        if (t.horizontal == TextAlign::Middle) pen = t.x + (t.width - line.width) * 0.5f;
        if (t.horizontal == TextAlign::End) pen = t.x + t.width - line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const char32_t c = cps[i];
            // The last character of a line gets no neighbour, so there is no kerning across a line
            // break.
            const char32_t next = i + 1 < line.end ? cps[i + 1] : 0;
            if (!isBreak(c)) {
                const Glyph* g = glyph(faceIndex, c, bucket);
                if (g->w > 0 && g->h > 0) {
                    // Only the drawn position is rounded to a whole pixel; the pen keeps its
                    // fraction, so rounding errors do not add up along the line.
                    const float x0 = std::round(pen) + static_cast<float>(g->xoff) * k;
                    const float yTop = baseline - static_cast<float>(g->yoff) * k;
                    out.push_back(
                        {x0, yTop - static_cast<float>(g->h) * k, x0 + static_cast<float>(g->w) * k,
                         yTop, static_cast<float>(g->x), static_cast<float>(g->y),
                         static_cast<float>(g->x + g->w), static_cast<float>(g->y + g->h)});
                }
            }
            pen += advance(faceIndex, c, next, scale);
        }
        baseline -= lineHeight;
    }
}

// Uses the same line breaking as layout() but never touches the atlas. The height leaves out any
// line spacing factor, and empty text still measures one line high.
Vec2 FontLibrary::measure(std::string_view utf8, float fontSize, bool bold, float wrapWidth) const {
    const int faceIndex = bold ? 1 : 0;
    const Face& face = *faces_[faceIndex];
    if (!face.ok || fontSize <= 0) return {};
    const std::vector<char32_t> cps = decodeUtf8Codepoints(utf8);
    const float scale = face.scale(fontSize);
    std::vector<Line> lines;
    breakLines(cps, faceIndex, scale, wrapWidth, lines);
    float w = 0;
    for (const Line& l : lines)
        w = std::max(w, l.width);
    const float lineHeight = static_cast<float>(face.ascent - face.descent + face.lineGap) * scale;
    return {w, lineHeight * static_cast<float>(lines.size())};
}

}  // namespace pl
