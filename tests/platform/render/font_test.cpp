/*
 * Checks text handling from raw bytes to placed glyphs. UTF-8 is first decoded on its own against
 * a table of good and malformed input. A FontLibrary is then asked for glyph coverage, measured
 * text and laid-out quads. The last test gives it paths that do not exist and expects one logged
 * message and an empty layout.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/internal/font.h"

namespace pl {
namespace {

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    struct Case {
        std::string in;
        std::u32string want;
    };
    // Bad input costs one U+FFFD per rejected byte: the two-byte overlong form gives two, the
    // three-byte surrogate three. The literal "a\x80" "b" is split because a hex escape would
    // otherwise take the b as another digit.
    const Case cases[] = {
        {"Az", U"Az"},
        {"ğİş", U"ğİş"},
        {"\xC4", U"\uFFFD"},  // cut short
        {"a\x80"
         "b",
         U"a\uFFFDb"},                            // stray continuation byte
        {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
    };
    for (const Case& c : cases) {
        const std::vector<char32_t> got = decodeUtf8Codepoints(c.in);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.want) << c.in;
    }
}

class Fonts : public ::testing::Test {
  protected:
    Fonts() { log.setStderr(false); }
    Log log;
    FontLibrary fonts{log};
};

TEST_F(Fonts, TurkishAndLatin1LettersHaveGlyphs) {
    for (char32_t c : std::u32string(U"ğĞıİşŞçÇöÖüÜéñß€"))
        EXPECT_TRUE(fonts.hasGlyph(c)) << static_cast<unsigned>(c);
    // 0xAD is the soft hyphen, normally invisible, so a glyph for it is not required.
    for (char32_t c = 0xA1; c <= 0xFF; ++c)
        if (c != 0xAD) {
            EXPECT_TRUE(fonts.hasGlyph(c)) << static_cast<unsigned>(c);
        }
}

TEST_F(Fonts, WrappingBreaksAtSpacesAndKeepsLinesInTheWidth) {
    const Vec2 one = fonts.measure("Bir iki üç dört beş", 20, false);
    // The limit is 60% of the measured single line, so the text cannot fit without a break
    // whatever the font's metrics.
    const Vec2 wrapped = fonts.measure("Bir iki üç dört beş", 20, false, one.x * 0.6f);
    EXPECT_GT(wrapped.y, one.y * 1.5f);
    EXPECT_LE(wrapped.x, one.x * 0.6f);
    EXPECT_GT(fonts.measure("W", 20, true).x, fonts.measure("W", 20, false).x * 0.99f);
}

TEST_F(Fonts, LayoutAlignsInTheBox) {
    OverlayText t;
    t.text = "Oyna";
    t.x = 0;
    t.y = 0;
    t.width = 300;
    t.height = 100;
    t.fontSize = 30;
    std::vector<GlyphQuad> left, centre;
    fonts.layout(t, left);
    t.horizontal = TextAlign::Middle;
    t.vertical = TextAlign::Middle;
    fonts.layout(t, centre);
    ASSERT_EQ(left.size(), 4u);
    ASSERT_EQ(centre.size(), 4u);
    EXPECT_LT(left.front().x0, 10);
    EXPECT_GT(left.front().y1, 80) << "top-aligned by default";
    // The middle of the word runs from the first quad's left edge to the last one's right edge.
    // The box spans 0 to 300, so it should be near 150, with 6 units allowed for uneven space
    // around the glyphs.
    const float mid = (centre.front().x0 + centre.back().x1) / 2;
    EXPECT_NEAR(mid, 150, 6);
    EXPECT_GT(fonts.atlasVersion(), 1u) << "glyphs were rasterised";
}

TEST(FontsMissing, MissingFileIsLoggedAndDrawsNothing) {
    Log log;
    log.setStderr(false);
    LogCapture capture(log);
    FontLibrary fonts(log, "/nonexistent/a.ttf", "/nonexistent/b.ttf");
    EXPECT_FALSE(fonts.loaded(false));
    EXPECT_TRUE(capture.contains("render: cannot load the font /nonexistent/a.ttf"));
    OverlayText t;
    t.text = "x";
    t.width = t.height = 100;
    std::vector<GlyphQuad> out;
    fonts.layout(t, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace pl
