// Pictures kept at the size they are drawn at: the fitted size, the box-filtered copy, the size
// read from a header, and the decoder's worker.

#include <gtest/gtest.h>

#include <thread>

#include "platform/image/picture_decoder.h"
#include "platform/image/picture_fit.h"
#include "platform/image/png_encode.h"
#include "test_pictures.h"

namespace pl {
namespace {

Picture solid(int w, int h, int channels, std::uint8_t value) {
    Picture p;
    p.width = w;
    p.height = h;
    p.channels = channels;
    p.pixels.assign(static_cast<std::size_t>(w) * h * channels, value);
    return p;
}

TEST(PictureFitTest, FittedSizeKeepsTheAspectAndNeverEnlarges) {
    struct Case {
        int w, h, boxW, boxH, outW, outH;
    };
    const Case cases[] = {
        {1080, 1920, 540, 1170, 540, 960},     // an interstitial on a small phone
        {1080, 160, 540, 1170, 540, 80},       // a banner
        {1080, 1920, 1080, 2340, 1080, 1920},  // fits already
        {100, 50, 1000, 1000, 100, 50},        // never enlarged
        {8192, 2048, 1080, 2340, 1080, 270},  {2048, 8192, 1080, 2340, 585, 2340},
        {5000, 1, 100, 100, 100, 1},  // never below one pixel
        {640, 480, 0, 0, 640, 480},   // no box
    };
    for (const Case& c : cases) {
        const PictureSize s = fittedSize(c.w, c.h, c.boxW, c.boxH);
        EXPECT_EQ(s.width, c.outW) << c.w << " x " << c.h << " in " << c.boxW << " x " << c.boxH;
        EXPECT_EQ(s.height, c.outH) << c.w << " x " << c.h << " in " << c.boxW << " x " << c.boxH;
    }
}

TEST(PictureFitTest, EachPixelIsTheMeanOfThoseItCovers) {
    // 4 x 2 grey levels, halved to 2 x 1: each target pixel the mean of a 2 x 2 block.
    Picture p;
    p.width = 4;
    p.height = 2;
    p.channels = 3;
    const std::uint8_t levels[8] = {0, 100, 200, 255, 50, 150, 250, 255};
    for (std::uint8_t v : levels)
        p.pixels.insert(p.pixels.end(), {v, static_cast<std::uint8_t>(255 - v), 7});
    const Picture out = fitPicture(p, 2, 1);
    ASSERT_TRUE(out.valid());
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 1);
    EXPECT_EQ(out.channels, 3);
    EXPECT_EQ(out.pixels[0], 75);   // (0 + 100 + 50 + 150) / 4
    EXPECT_EQ(out.pixels[1], 180);  // (255 + 155 + 205 + 105) / 4
    EXPECT_EQ(out.pixels[2], 7);
    EXPECT_EQ(out.pixels[3], 240);  // (200 + 255 + 250 + 255) / 4, rounded
    // A one-colour picture keeps its colour at any size; one that fits comes back as it was.
    const Picture big = fitPicture(solid(1080, 160, 4, 93), 540, 1170);
    ASSERT_EQ(big.width, 540);
    EXPECT_TRUE(std::all_of(big.pixels.begin(), big.pixels.end(), [](auto v) { return v == 93; }));
    const Picture same = fitPicture(solid(30, 20, 4, 9), 540, 1170);
    EXPECT_EQ(same.width, 30);
    EXPECT_EQ(same.pixels, solid(30, 20, 4, 9).pixels);
    EXPECT_FALSE(fitPicture(Picture{}, 10, 10).valid());
}

TEST(PictureFitTest, OpaquePicturesLoseTheirAlphaChannelOnly) {
    Picture p = solid(3, 2, 4, 255);
    for (std::size_t i = 0; i < 6; ++i)
        p.pixels[i * 4] = static_cast<std::uint8_t>(10 * i);  // red differs per pixel
    const Picture rgb = dropOpaqueAlpha(p);
    ASSERT_TRUE(rgb.valid());
    EXPECT_EQ(rgb.channels, 3);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(rgb.pixels[i * 3], 10 * i);
        EXPECT_EQ(rgb.pixels[i * 3 + 1], 255);
    }
    p.pixels[5 * 4 + 3] = 254;  // one pixel not quite opaque: kept as it is
    EXPECT_EQ(dropOpaqueAlpha(p).channels, 4);
    EXPECT_EQ(dropOpaqueAlpha(solid(3, 2, 3, 1)).channels, 3);
}

TEST(PictureFitTest, SizeComesFromTheHeaderAlone) {
    PictureSize s;
    const std::vector<std::uint8_t> png = encodePng(solid(37, 11, 3, 0));
    ASSERT_TRUE(readPictureSize(png, s));
    EXPECT_EQ(s.width, 37);
    EXPECT_EQ(s.height, 11);
    // The header alone: the first 33 bytes (signature and IHDR) are enough.
    ASSERT_TRUE(readPictureSize(std::span(png).first(33), s));
    EXPECT_EQ(s.width, 37);
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'};
    EXPECT_FALSE(readPictureSize(garbage, s));
    EXPECT_EQ(s.width, 0);
}

TEST(PictureFitTest, DecodingFittedGivesTheSamePixelsAsDecodingThenFitting) {
    struct Case {
        int channels;  // of the file: 3 is opaque and comes back as RGB
        int boxW, boxH;
    };
    for (const Case c : {Case{3, 100, 100}, Case{3, 300, 170}, Case{4, 1000, 1000},
                         Case{4, 299, 170}, Case{3, 299, 170}}) {
        const std::vector<std::uint8_t> png = encodePng(test::renderedScene(300, 170, c.channels));
        std::string error;
        const Picture fitted = decodeFittedPicture(png, {}, c.boxW, c.boxH, &error);
        ASSERT_TRUE(fitted.valid()) << error;
        const Picture expected = dropOpaqueAlpha(fitPicture(decodePicture(png), c.boxW, c.boxH));
        EXPECT_EQ(fitted.width, expected.width) << c.boxW << " x " << c.boxH;
        EXPECT_EQ(fitted.height, expected.height) << c.boxW << " x " << c.boxH;
        EXPECT_EQ(fitted.channels, expected.channels) << c.boxW << " x " << c.boxH;
        EXPECT_EQ(fitted.pixels, expected.pixels) << c.boxW << " x " << c.boxH;
    }
    const std::vector<std::uint8_t> png = encodePng(test::renderedScene(300, 170, 4));
    std::string error;
    EXPECT_FALSE(decodeFittedPicture(png, {100, 100, 1 << 20}, 50, 50, &error).valid());
    EXPECT_EQ(error, "too large: 300 x 170") << "the caps hold before anything is decoded";
}

// An RGB file may still have transparent pixels: a tRNS chunk names a colour that is clear.
// Decoding it fitted keeps its alpha, as decoding and then fitting does.
TEST(PictureFitTest, AnRgbFileWithATransparentColourKeepsItsAlpha) {
    Picture p = solid(8, 4, 3, 0);
    for (int x = 0; x < 4; ++x)  // the left half white: the colour the chunk makes clear
        for (int y = 0; y < 4; ++y)
            for (int k = 0; k < 3; ++k)
                p.pixels[(static_cast<std::size_t>(y) * 8 + x) * 3 + k] = 255;
    std::vector<std::uint8_t> png = encodePng(p);
    const std::vector<std::uint8_t> data = {'t', 'R', 'N', 'S', 0, 255, 0, 255, 0, 255};
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : data) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    std::vector<std::uint8_t> chunk = {0, 0, 0, 6};
    chunk.insert(chunk.end(), data.begin(), data.end());
    for (int shift : {24, 16, 8, 0})
        chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());  // after the signature and IHDR

    const Picture whole = decodePicture(png);
    ASSERT_TRUE(whole.valid());
    ASSERT_EQ(whole.pixels[3], 0) << "the test file's white is not transparent";
    for (int box : {8, 4}) {
        std::string error;
        const Picture fitted = decodeFittedPicture(png, {}, box, box, &error);
        ASSERT_TRUE(fitted.valid()) << error;
        const Picture expected = dropOpaqueAlpha(fitPicture(decodePicture(png), box, box));
        EXPECT_EQ(fitted.channels, 4) << "box " << box;
        EXPECT_EQ(fitted.pixels, expected.pixels) << "box " << box;
    }
}

TEST(PictureDecoderTest, DecodesOffTheCallingThreadAndFitsTheBox) {
    PictureDecoder decoder;
    const std::vector<std::uint8_t> png = encodePng(test::renderedScene(400, 200, 3));
    PictureLimits small;
    small.maxWidth = 300;
    auto fitted = decoder.decode(png, {}, 100, 100);
    auto refused = decoder.decode(png, small, 100, 100);
    auto broken = decoder.decode({1, 2, 3, 4, 5}, {}, 100, 100);
    for (const auto& job : {fitted, refused, broken})
        while (!job->done())
            std::this_thread::yield();
    ASSERT_TRUE(fitted->picture().valid()) << fitted->error();
    EXPECT_EQ(fitted->picture().width, 100);
    EXPECT_EQ(fitted->picture().height, 50);
    EXPECT_FALSE(refused->picture().valid());
    EXPECT_EQ(refused->error(), "too large: 400 x 200");
    EXPECT_FALSE(broken->picture().valid());
    EXPECT_EQ(broken->error(), "not a picture");
}

}  // namespace
}  // namespace pl
