// PNG encoding: exact round trips through two independent decoders, the file layout, and
// pngcheck's verdict on a real file.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/image/png_encode.h"
#include "test_pictures.h"

namespace pl {
namespace {

// RGBA as decodePicture returns it, from an RGB or RGBA picture.
std::vector<std::uint8_t> asRgba(const Picture& p) {
    if (p.channels == 4) return p.pixels;
    std::vector<std::uint8_t> out;
    // The division is exact for whole RGB pixels: 6 bytes become 6 / 3 * 4 = 8.
    out.reserve(p.pixels.size() / 3 * 4);
    for (std::size_t i = 0; i < p.pixels.size(); i += 3) {
        out.insert(out.end(), {p.pixels[i], p.pixels[i + 1], p.pixels[i + 2], 255});
    }
    return out;
}

// Rows are read from `p` and written to a copy, so no source row is overwritten before it is used.
// With 903 rows, row 0 comes from row 902 and the middle row 451 stays in place.
Picture flipped(const Picture& p) {
    Picture out = p;
    const std::size_t stride = static_cast<std::size_t>(p.width) * p.channels;
    for (int y = 0; y < p.height; ++y) {
        std::copy_n(p.pixels.data() + (p.height - 1 - y) * stride, stride,
                    out.pixels.data() + y * stride);
    }
    return out;
}

struct RoundTripCase {
    const char* name;
    int width, height, channels;
    bool noise;  // incompressible bytes make the compressor fall back to stored blocks
    int level;
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Two decoders that share no code with each other must agree with the source, so a mistake that
// one of them tolerates can still show up in the other.
TEST_P(RoundTrip, BothDecodersGiveBackEveryPixel) {
    const RoundTripCase c = GetParam();
    const Picture original = c.noise ? test::noisePicture(c.width, c.height, c.channels)
                                     : test::renderedScene(c.width, c.height, c.channels);
    PngOptions options;
    options.level = c.level;
    const std::vector<std::uint8_t> png = encodePng(original, options);
    ASSERT_FALSE(png.empty());

    int colourType = 0;
    const Picture viaLibpng = test::decodeWithLibpng(png, &colourType);
    ASSERT_TRUE(viaLibpng.valid()) << "libpng rejected the file";
    // PNG colour type 6 is RGB with alpha and 2 is plain RGB, so an opaque source must not gain an
    // alpha channel in the file.
    EXPECT_EQ(colourType, c.channels == 4 ? 6 : 2);
    EXPECT_EQ(viaLibpng.width, c.width);
    EXPECT_EQ(viaLibpng.height, c.height);
    EXPECT_TRUE(viaLibpng.pixels == original.pixels) << "pixels differ after libpng decoding";

    std::string error;
    // The limits are raised so that the decoder's own caps cannot refuse a case: the widest is
    // 30001 pixels, below 65536.
    const Picture viaStb = decodePicture(
        png, {.maxWidth = 1 << 16, .maxHeight = 1 << 16, .maxPixels = std::int64_t{1} << 30},
        &error);
    ASSERT_TRUE(viaStb.valid()) << error;
    // An RGB source is widened with alpha 255 before comparing, because this decoder returns four
    // channels.
    EXPECT_TRUE(viaStb.pixels == asRgba(original)) << "pixels differ after stb decoding";
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Sizes, RoundTrip,
    ::testing::Values(RoundTripCase{"one_pixel_rgb", 1, 1, 3, false, 1},
                      RoundTripCase{"one_pixel_rgba", 1, 1, 4, false, 1},
                      RoundTripCase{"odd_rgb", 37, 23, 3, false, 1},
                      RoundTripCase{"odd_rgba", 41, 19, 4, false, 6},
                      RoundTripCase{"one_column", 1, 777, 3, false, 1},
                      RoundTripCase{"one_row", 4099, 1, 4, false, 1},
                      // wide rows: two rows per strip, so many strips join
                      RoundTripCase{"wide_many_strips", 30001, 21, 3, false, 1},
                      RoundTripCase{"noise_stored_blocks", 611, 457, 4, true, 1},
                      RoundTripCase{"phone_screen", 1080, 2340, 3, false, 1},
                      RoundTripCase{"phone_screen_rgba_level9", 1080, 2340, 4, false, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodePng, FlipRowsWritesBottomUpPicturesTopDown) {
    const Picture original = test::renderedScene(101, 903, 3);
    PngOptions options;
    options.flipRows = true;
    const Picture decoded = test::decodeWithLibpng(encodePng(original, options));
    ASSERT_TRUE(decoded.valid());
    EXPECT_TRUE(decoded.pixels == flipped(original).pixels);
}

// The two calls differ only in `threads`, so neither the way work is shared out nor the order in
// which threads finish may show in the file.
TEST(EncodePng, SameBytesWhateverTheNumberOfThreads) {
    const Picture scene = test::renderedScene(640, 1400, 3);
    PngOptions one, many;
    one.threads = 1;
    many.threads = 7;
    EXPECT_TRUE(encodePng(scene, one) == encodePng(scene, many));
}

// Piece by piece: as many steps as strips and one to put the file together, the same bytes.
TEST(PngEncoder, StepByStepGivesTheSameFileAsEncodePng) {
    struct Case {
        int width, height, channels;
        bool flip;
        int minSteps;
    };
    for (const Case c :
         {Case{1, 1, 3, false, 1}, Case{101, 903, 3, true, 2}, Case{640, 1400, 4, false, 10}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Picture scene = test::renderedScene(c.width, c.height, c.channels);
        PngOptions options;
        options.flipRows = c.flip;
        PngEncoder encoder(scene, options);
        int steps = 0;
        // `step()` returns true once the file is complete, and that last call is not counted. A
        // case with `minSteps` 1 therefore needs at least one call that returns false first.
        while (!encoder.step())
            ++steps;
        EXPECT_GE(steps, c.minSteps);
        EXPECT_TRUE(encoder.finished());
        const std::vector<std::uint8_t> file = encoder.take();
        ASSERT_FALSE(file.empty());
        EXPECT_TRUE(file == encodePng(scene, options));
    }
    // An encoder for an invalid picture is finished from the start, so the usual stepping loop
    // ends at once and `take()` gives an empty file.
    PngEncoder invalid{Picture{}};
    EXPECT_TRUE(invalid.finished());
    EXPECT_TRUE(invalid.step());
    EXPECT_TRUE(invalid.take().empty());
}

TEST(EncodePng, LayoutIsSignatureHeaderDataEnd) {
    const std::vector<std::uint8_t> png = encodePng(test::renderedScene(300, 200, 3));
    // 8 bytes of signature, 25 of IHDR (length 4, type 4, data 13, CRC 4) and 12 of an empty IEND.
    // More than 45 bytes means something lies between them, and the fixed offsets below stay in
    // range.
    ASSERT_GT(png.size(), 8u + 25 + 12);
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_TRUE(std::equal(signature, signature + 8, png.begin()));
    // The type follows the 8-byte signature and the 4-byte chunk length.
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    // The IHDR data starts at byte 16; width and height take four bytes each, which puts the depth
    // at 24.
    EXPECT_EQ(png[24], 8);  // bit depth
    EXPECT_EQ(png[25], 2);  // colour type: RGB, no alpha
    EXPECT_EQ(png[28], 0);  // not interlaced
    // The last four bytes are the CRC of IEND, so its type sits just before them.
    EXPECT_EQ(std::string(png.end() - 8, png.end() - 4), "IEND");
}

TEST(EncodePng, CompressesARenderedScene) {
    const Picture scene = test::renderedScene(1080, 2340, 3);
    const std::vector<std::uint8_t> png = encodePng(scene);
    // The raw picture is 1080 * 2340 * 3 = 7581600 bytes, so the file must stay under 3790800.
    EXPECT_LT(png.size(), scene.pixels.size() / 2) << "compression is not working";
}

TEST(EncodePng, InvalidPicturesGiveNoFile) {
    Picture noPixels;
    noPixels.width = 4;
    noPixels.height = 4;
    noPixels.channels = 3;
    Picture grey = test::renderedScene(4, 4, 3);
    grey.channels = 1;
    // Sixteen bytes match 4 x 4 at one channel, so the size is consistent and the channel count
    // alone is the reason for refusal.
    grey.pixels.resize(16);
    EXPECT_TRUE(encodePng(noPixels).empty());
    EXPECT_TRUE(encodePng(grey).empty());
    EXPECT_TRUE(encodePng(Picture{}).empty());
}

TEST(EncodePng, PngcheckAcceptsTheFile) {
    if (std::system("command -v pngcheck >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "pngcheck is not installed";
    }
    // The process id keeps test processes running side by side out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("pl_image_pngcheck_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        const char* file;
        Picture picture;
    } cases[] = {{"scene.png", test::renderedScene(1080, 2340, 3)},
                 {"alpha.png", test::renderedScene(333, 251, 4)},
                 {"noise.png", test::noisePicture(500, 400, 3)},
                 {"one.png", test::renderedScene(1, 1, 3)}};
    for (const Case& c : cases) {
        const auto path = dir / c.file;
        const std::vector<std::uint8_t> png = encodePng(c.picture);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before pngcheck opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        const std::string command = "pngcheck -q '" + path.string() + "' >/dev/null 2>&1";
        // An expectation rather than an assertion: after a rejected file the loop goes on, and the
        // directory is still removed below.
        EXPECT_EQ(std::system(command.c_str()), 0) << "pngcheck rejected " << c.file;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pl
