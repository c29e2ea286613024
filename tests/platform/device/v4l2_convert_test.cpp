// Webcam pixel conversions on synthetic frames (the machines that run the tests have no
// webcam): YUYV colours and strides, Motion-JPEG frames without Huffman tables, and the choice
// of a capture size.

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <vector>

#include "platform/device/internal/v4l2_camera.h"
#include "platform/device/internal/v4l2_convert.h"

namespace pl {
namespace {

// Feeds hand-made frames to the YUYV and Motion-JPEG converters and checks the RGBA that comes
// out, then the choice of a capture size. The JPEG tests build their own input: gradientJpeg()
// encodes a picture, and withoutHuffmanTables() strips its tables to give what a webcam would
// send. The untouched stream serves as the reference for the stripped one. Frames whose sizes do
// not fit must be refused, and bytes that are not JPEG must come through the table step unchanged.
TEST(Yuyv, StudioRangeColoursBecomeTheirRgb) {
    struct Case {
        int y, u, v;
        int r, g, b;
    } cases[] = {
        {235, 128, 128, 255, 255, 255},  // white
        {16, 128, 128, 0, 0, 0},         // black
        {126, 128, 128, 128, 128, 128},  // mid grey
        {81, 90, 240, 255, 0, 0},        // red
        {145, 54, 34, 0, 255, 0},        // green
        {41, 240, 110, 0, 0, 255},       // blue
        {0, 0, 0, 0, 135, 0},            // below the range: clamped, never wrapped
        {255, 128, 128, 255, 255, 255},  // above it
    };
    for (const Case& c : cases) {
        // Four bytes, Y U Y V, hold two pixels that share one U and V; the same Y twice makes both
        // pixels the case's colour.
        const std::vector<std::uint8_t> frame{
            static_cast<std::uint8_t>(c.y), static_cast<std::uint8_t>(c.u),
            static_cast<std::uint8_t>(c.y), static_cast<std::uint8_t>(c.v)};
        Picture out;
        ASSERT_TRUE(convertYuyvToRgba(frame, 2, 1, 4, out));
        ASSERT_EQ(out.pixels.size(), 8u);
        for (int px = 0; px < 2; ++px) {
            const std::uint8_t* p = &out.pixels[px * 4];
            // The margin of 2 allows for rounding: for mid grey, (126 - 16) * 255 / 219 is about
            // 128.08.
            EXPECT_NEAR(p[0], c.r, 2) << "Y" << c.y << " U" << c.u << " V" << c.v;
            EXPECT_NEAR(p[1], c.g, 2) << "Y" << c.y << " U" << c.u << " V" << c.v;
            EXPECT_NEAR(p[2], c.b, 2) << "Y" << c.y << " U" << c.u << " V" << c.v;
            EXPECT_EQ(p[3], 255);
        }
    }
}

TEST(Yuyv, EachPixelKeepsItsOwnLumaAndRowsHonourTheStride) {
    // 4 x 2 pixels, rows padded to 12 bytes; the padding holds bytes that must not show.
    const std::vector<std::uint8_t> frame{
        16,  128, 235, 128, 126, 128, 126, 128, 9, 9, 9, 9,  // black white grey grey
        235, 128, 16,  128, 16,  128, 235, 128, 9, 9, 9, 9,  // white black black white
    };
    Picture out;
    // A row uses 4 * 2 = 8 bytes, but the second starts at byte 12; ignoring the stride would turn
    // the 9s into pixels.
    ASSERT_TRUE(convertYuyvToRgba(frame, 4, 2, 12, out));
    ASSERT_EQ(out.width, 4);
    ASSERT_EQ(out.height, 2);
    const int want[8] = {0, 255, 128, 128, 255, 0, 0, 255};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(out.pixels[i * 4], want[i], 1) << "pixel " << i;
}

TEST(Yuyv, FramesThatDoNotFitAreRefused) {
    const std::vector<std::uint8_t> frame(16, 128);
    Picture out;
    // Two rows of 6 bytes would fit in the 16 given, so the odd width alone is the cause of this
    // refusal.
    EXPECT_FALSE(convertYuyvToRgba(frame, 3, 2, 6, out)) << "odd width";
    EXPECT_FALSE(convertYuyvToRgba(frame, 4, 3, 8, out)) << "too short for three rows";
    EXPECT_FALSE(convertYuyvToRgba(frame, 4, 2, 4, out)) << "stride below the row";
    EXPECT_FALSE(convertYuyvToRgba(frame, 0, 2, 8, out));
    // 2 * 8 = 16 bytes: a frame that fits exactly is accepted.
    EXPECT_TRUE(convertYuyvToRgba(frame, 4, 2, 8, out));
}

// A JPEG of a smooth gradient written by stb (which uses the standard tables).
std::vector<std::uint8_t> gradientJpeg(int w, int h) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 255 / w),
                                   static_cast<std::uint8_t>(y * 255 / h), 90});
    std::vector<std::uint8_t> out;
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(ctx);
            // stb hands the file over in several calls, so each piece is appended.
            o->insert(o->end(), static_cast<std::uint8_t*>(data),
                      static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, 3, rgb.data(), 90);
    return out;
}

// The stream without its DHT segments, as a webcam sends Motion-JPEG.
std::vector<std::uint8_t> withoutHuffmanTables(const std::vector<std::uint8_t>& jpeg) {
    // The two-byte start marker has no length field, so it is copied before the segment walk.
    std::vector<std::uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    std::size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        const std::uint8_t marker = jpeg[at + 1];
        // After the start-of-scan marker comes coded data rather than a plain chain of segments,
        // so the walk ends and the rest is copied whole.
        if (marker == 0xda) break;
        // The length counts its own two bytes but not the two of the marker: a value of 31 means
        // 33 bytes to step over.
        const std::size_t length = (jpeg[at + 2] << 8) | jpeg[at + 3];
        if (marker != 0xc4)
            out.insert(out.end(), jpeg.begin() + at, jpeg.begin() + at + 2 + length);
        at += 2 + length;
    }
    out.insert(out.end(), jpeg.begin() + at, jpeg.end());
    return out;
}

TEST(Mjpeg, AFrameWithoutTablesDecodesLikeTheOriginal) {
    const std::vector<std::uint8_t> jpeg = gradientJpeg(64, 48);
    const std::vector<std::uint8_t> bare = withoutHuffmanTables(jpeg);
    ASSERT_LT(bare.size(), jpeg.size()) << "the test stream must have had tables to strip";

    Picture reference, converted;
    ASSERT_TRUE(convertMjpegToRgba(jpeg, reference));
    std::string error;
    ASSERT_TRUE(convertMjpegToRgba(bare, converted, &error)) << error;
    ASSERT_EQ(converted.width, 64);
    ASSERT_EQ(converted.height, 48);
    ASSERT_EQ(converted.channels, 4);
    // Exact equality can be asked for because only the tables were taken out; the coded data is
    // the same.
    EXPECT_EQ(converted.pixels, reference.pixels);
}

TEST(Mjpeg, StreamsWithTablesOrNotJpegAreLeftAlone) {
    const std::vector<std::uint8_t> jpeg = gradientJpeg(16, 16);
    EXPECT_EQ(withStandardHuffmanTables(jpeg), jpeg);
    const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(withStandardHuffmanTables(text), text);
    EXPECT_TRUE(withStandardHuffmanTables({}).empty());
}

TEST(Mjpeg, TornFramesFailWithoutHarm) {
    const std::vector<std::uint8_t> bare = withoutHuffmanTables(gradientJpeg(64, 48));
    for (std::size_t cut : {std::size_t{3}, std::size_t{40}, bare.size() / 2}) {
        std::vector<std::uint8_t> torn(bare.begin(), bare.begin() + cut);
        Picture out;
        std::string error;
        // A cut frame may still decode; what is required is that a refusal gives a reason.
        if (!convertMjpegToRgba(torn, out, &error)) {
            EXPECT_FALSE(error.empty());
        }
    }
    // A segment length that runs past the end.
    std::vector<std::uint8_t> lying{0xff, 0xd8, 0xff, 0xe0, 0xff, 0xff, 1, 2};
    Picture out;
    // The segment claims 0xffff = 65535 bytes in a stream of eight.
    EXPECT_FALSE(convertMjpegToRgba(lying, out));
}

TEST(CaptureSize, TheNearestByAreaWithinHdWins) {
    const std::vector<FrameSize> sizes{{640, 480}, {1280, 720}, {1920, 1080}, {320, 240}};
    // 1080 x 2340 is 2,527,200 pixels. 1920 x 1080 is nearer with 2,073,600 but above the HD
    // limit, so 1280 x 720 with 921,600 wins.
    EXPECT_EQ(pickFrameSize(sizes, 1080, 2340), 1) << "a phone-sized request gets 720p";
    EXPECT_EQ(pickFrameSize(sizes, 640, 480), 0);
    EXPECT_EQ(pickFrameSize(sizes, 300, 200), 3);
    EXPECT_EQ(pickFrameSize({}, 640, 480), -1);
    EXPECT_EQ(pickFrameSize({{0, 0}, {800, 600}}, 10, 10), 1) << "empty sizes never win";
}

}  // namespace
}  // namespace pl
