// Picture decoding: real PNG and JPEG files made here, then broken ones. Nothing may crash and
// every refusal says why.

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/image/picture.h"
#include "test_pictures.h"

namespace pl {
namespace {

std::vector<std::uint8_t> jpegOf(const Picture& p) {
    std::vector<std::uint8_t> out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                          static_cast<std::uint8_t*>(data) + size);
        },
        &out, p.width, p.height, p.channels, p.pixels.data(), 90);
    return out;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG whose header claims the given size, with a correct CRC, followed by a little data.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
    putBigEndian(chunk, width);
    putBigEndian(chunk, height);
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    putBigEndian(png, 13);
    png.insert(png.end(), chunk.begin(), chunk.end());
    putBigEndian(png, libdeflate_crc32(0, chunk.data(), chunk.size()));
    const std::uint8_t idat[] = {0, 0, 0, 4, 'I', 'D', 'A', 'T', 0x78, 0x01, 0x00, 0x00,
                                 0, 0, 0, 0, 0,   0,   0,   0,   'I',  'E',  'N',  'D'};
    png.insert(png.end(), std::begin(idat), std::end(idat));
    return png;
}

// The JPEG with the size in its frame header replaced.
std::vector<std::uint8_t> jpegClaiming(std::vector<std::uint8_t> jpeg, std::uint16_t width,
                                       std::uint16_t height) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header in the JPEG";
    return jpeg;
}

TEST(DecodePicture, PngComesBackAsExactRgba) {
    const Picture rgb = test::renderedScene(45, 31, 3);
    std::string error = "stale";
    const Picture decoded = decodePicture(test::encodeWithLibpng(rgb), {}, &error);
    ASSERT_TRUE(decoded.valid()) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(decoded.channels, 4);
    EXPECT_EQ(decoded.width, 45);
    EXPECT_EQ(decoded.height, 31);
    for (std::size_t i = 0, j = 0; i < rgb.pixels.size(); i += 3, j += 4) {
        ASSERT_EQ(decoded.pixels[j], rgb.pixels[i]);
        ASSERT_EQ(decoded.pixels[j + 1], rgb.pixels[i + 1]);
        ASSERT_EQ(decoded.pixels[j + 2], rgb.pixels[i + 2]);
        ASSERT_EQ(decoded.pixels[j + 3], 255);
    }
}

TEST(DecodePicture, JpegComesBackCloseToTheOriginal) {
    Picture flat;
    flat.width = 64;
    flat.height = 48;
    flat.channels = 3;
    flat.pixels.resize(64 * 48 * 3);
    for (std::size_t i = 0; i < flat.pixels.size(); i += 3) {
        flat.pixels[i] = 200;
        flat.pixels[i + 1] = 100;
        flat.pixels[i + 2] = 30;
    }
    std::string error;
    const Picture decoded = decodePicture(jpegOf(flat), {}, &error);
    ASSERT_TRUE(decoded.valid()) << error;
    EXPECT_EQ(decoded.width, 64);
    EXPECT_EQ(decoded.height, 48);
    EXPECT_NEAR(decoded.pixels[0], 200, 6);
    EXPECT_NEAR(decoded.pixels[1], 100, 6);
    EXPECT_NEAR(decoded.pixels[2], 30, 6);
    EXPECT_EQ(decoded.pixels[3], 255);
}

TEST(DecodePicture, HugeClaimsAreRefusedFromTheHeader) {
    const std::vector<std::uint8_t> jpeg = jpegOf(test::renderedScene(16, 16, 3));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"png 65535 x 65535", pngClaiming(65535, 65535), "too large: 65535 x 65535"},
        {"png wide", pngClaiming(100000, 1), "too large: 100000 x 1"},
        {"jpeg 60000 x 60000", jpegClaiming(jpeg, 60000, 60000), "too large: 60000 x 60000"},
    };
    for (const Case& c : cases) {
        std::string error;
        const Picture p = decodePicture(c.bytes, {}, &error);
        EXPECT_FALSE(p.valid()) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
}

// A chunk whose length runs past the end of the file is refused before stb sizes a buffer for
// it: a 2 x 2 picture claiming a 2 GB IDAT once cost a 2 GB allocation per picture.
TEST(DecodePicture, ChunksClaimingMoreThanTheFileAreRefused) {
    const std::vector<std::uint8_t> good = test::encodeWithLibpng(test::renderedScene(2, 2, 4));
    ASSERT_TRUE(decodePicture(good).valid());
    const std::string idatType = "IDAT";
    const auto found = std::search(good.begin(), good.end(), idatType.begin(), idatType.end());
    ASSERT_NE(found, good.end());
    const std::size_t idat = static_cast<std::size_t>(found - good.begin()) - 4;  // its length
    struct Case {
        const char* name;
        std::uint32_t length;
    } cases[] = {{"2 GB", 0x7E000015u}, {"4 GB", 0xFFFFFFFFu}, {"one byte too many", 0}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = good;
        std::uint32_t length = c.length;
        if (length == 0) length = static_cast<std::uint32_t>(bad.size() - idat - 12 + 1);
        for (int k = 0; k < 4; ++k)
            bad[idat + k] = static_cast<std::uint8_t>(length >> (24 - 8 * k));
        std::string error;
        EXPECT_FALSE(decodePicture(bad, {}, &error).valid()) << c.name;
        EXPECT_EQ(error, "corrupt: a chunk runs past the end") << c.name;
    }
}

// A JPEG with one more Huffman table put right after SOI: the sixteen code counts given, then
// `symbols` symbol bytes, inside a segment whose length says `lengthBytes` (0: the true length).
std::vector<std::uint8_t> jpegWithTable(std::vector<std::uint8_t> jpeg,
                                        std::vector<std::uint8_t> counts, std::size_t symbols,
                                        std::size_t lengthBytes = 0) {
    std::vector<std::uint8_t> payload = {0x00};
    payload.insert(payload.end(), counts.begin(), counts.end());
    payload.resize(payload.size() + symbols, 0x01);
    const std::size_t length = lengthBytes ? lengthBytes : payload.size() + 2;
    std::vector<std::uint8_t> segment = {0xFF, 0xC4, static_cast<std::uint8_t>(length >> 8),
                                         static_cast<std::uint8_t>(length)};
    segment.insert(segment.end(), payload.begin(), payload.end());
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// stb builds a table into a fixed array of 257 entries from the counts the file gives; counts
// adding up to more than 256 wrote past it (found by the picture fuzzer).
TEST(DecodePicture, HuffmanTablesThatDoNotFitAreRefusedBeforeDecoding) {
    const std::vector<std::uint8_t> jpeg = jpegOf(test::renderedScene(16, 16, 3));
    std::vector<std::uint8_t> over(16, 0);
    over[7] = 200;
    over[15] = 57;  // 257 codes
    std::vector<std::uint8_t> full(16, 0);
    full[7] = 200;
    full[15] = 56;  // 256 codes: the most a table may hold
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool decodes;
    } cases[] = {
        {"257 codes", jpegWithTable(jpeg, over, 257), false},
        {"counts cut short by the segment", jpegWithTable(jpeg, full, 0, 10), false},
        {"segment running past the end", jpegWithTable(jpeg, full, 256, 60000), false},
        {"256 codes", jpegWithTable(jpeg, full, 256), true},
        {"257 codes after a stray byte", jpegWithTable(jpeg, over, 257), false},
    };
    // An empty comment segment, then a stray byte that stb steps over.
    const std::uint8_t stray[] = {0xFF, 0xFE, 0x00, 0x02, 0x01};
    cases[4].bytes.insert(cases[4].bytes.begin() + 2, std::begin(stray), std::end(stray));
    for (const Case& c : cases) {
        std::string error;
        const Picture p = decodePicture(c.bytes, {}, &error);
        EXPECT_EQ(p.valid(), c.decodes) << c.name << ": " << error;
        if (!c.decodes) {
            EXPECT_EQ(error, "corrupt: a Huffman table does not fit") << c.name;
        }
    }
}

// A scan naming a table slot no DHT segment filled had stb decode with a table of
// uninitialised memory: a crash that came and went with the heap's contents (found by the
// picture fuzzer).
TEST(DecodePicture, ScansUsingUndefinedHuffmanTablesAreRefused) {
    const std::vector<std::uint8_t> jpeg = jpegOf(test::renderedScene(16, 16, 3));
    std::size_t sos = 2;
    while (sos + 1 < jpeg.size() && !(jpeg[sos] == 0xFF && jpeg[sos + 1] == 0xDA))
        ++sos;
    ASSERT_LT(sos + 5, jpeg.size());
    const std::size_t components = jpeg[sos + 4];
    struct Case {
        const char* name;
        std::uint8_t slots;  // DC slot in the high nibble, AC slot in the low
        std::uint8_t spectralEnd;
        bool decodes;
    } cases[] = {
        {"DC slot 3", 0x30, 63, false},
        {"AC slot 2", 0x02, 63, false},
        // A sequential picture decodes AC coefficients whatever range the scan gives.
        {"AC slot 2 in a scan that claims DC only", 0x02, 0, false},
        {"both defined", 0x00, 63, true},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = jpeg;
        for (std::size_t i = 0; i < components; ++i)
            bytes[sos + 6 + 2 * i] = c.slots;
        bytes[sos + 6 + 2 * components] = c.spectralEnd;
        std::string error;
        EXPECT_EQ(decodePicture(bytes, {}, &error).valid(), c.decodes) << c.name << ": " << error;
        if (!c.decodes) {
            EXPECT_EQ(error, "corrupt: a scan uses a Huffman table never defined") << c.name;
        }
    }
}

TEST(DecodePicture, CapsApplyToWidthHeightAndArea) {
    const std::vector<std::uint8_t> png = test::encodeWithLibpng(test::renderedScene(100, 50, 3));
    struct Case {
        PictureLimits limits;
        bool accepted;
    } cases[] = {
        {{100, 50, 5000}, true},  {{99, 50, 5000}, false},        {{100, 49, 5000}, false},
        {{100, 50, 4999}, false}, {{8192, 8192, 16 << 20}, true},
    };
    for (const Case& c : cases) {
        std::string error;
        const Picture p = decodePicture(png, c.limits, &error);
        EXPECT_EQ(p.valid(), c.accepted)
            << c.limits.maxWidth << " " << c.limits.maxHeight << " " << c.limits.maxPixels;
        if (!c.accepted) {
            EXPECT_EQ(error, "too large: 100 x 50");
        }
    }
}

TEST(DecodePicture, GarbageAndOtherFormatsAreNotPictures) {
    const std::vector<std::uint8_t> cases[] = {
        {'h', 'e', 'l', 'l', 'o'},
        {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0},
        {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0},
        {'<', 'h', 't', 'm', 'l', '>'},
    };
    for (const auto& bytes : cases) {
        std::string error;
        EXPECT_FALSE(decodePicture(bytes, {}, &error).valid());
        EXPECT_EQ(error, "not a picture");
    }
    std::string error;
    EXPECT_FALSE(decodePicture({}, {}, &error).valid());
    EXPECT_EQ(error, "empty");
}

TEST(DecodePicture, EveryTruncationFailsCleanly) {
    const Picture scene = test::renderedScene(23, 17, 4);
    for (const auto& file :
         {test::encodeWithLibpng(scene), jpegOf(test::renderedScene(23, 17, 3))}) {
        for (std::size_t n = 1; n < file.size(); n += 1 + n / 64) {
            const std::vector<std::uint8_t> cut(file.begin(), file.begin() + n);
            std::string error;
            const Picture p = decodePicture(cut, {}, &error);
            // stb pads a JPEG cut near its end with an end marker and may still decode it;
            // what matters is that a result is either a whole picture or a stated failure.
            if (p.valid()) {
                EXPECT_EQ(p.pixels.size(), 23u * 17 * 4);
            } else {
                EXPECT_FALSE(error.empty()) << "no reason for a cut at " << n;
            }
        }
    }
}

TEST(DecodePicture, FlippedBytesNeverCrash) {
    const std::vector<std::uint8_t> png = test::encodeWithLibpng(test::renderedScene(40, 30, 3));
    std::uint32_t s = 99;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bad = png;
        for (int k = 0; k < 4; ++k) {
            s = s * 1664525u + 1013904223u;
            bad[8 + (s >> 8) % (bad.size() - 8)] ^= static_cast<std::uint8_t>(1 + (s >> 3) % 255);
        }
        std::string error;
        const Picture p = decodePicture(bad, {}, &error);
        if (!p.valid()) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(LoadPictureFile, ReadsFilesAndRefusesMissingOrOversizedOnes) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("pl_image_load_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = (dir / "scene.png").string();
    const auto png = test::encodeWithLibpng(test::renderedScene(20, 10, 3));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    Picture p;
    std::string error;
    ASSERT_TRUE(loadPictureFile(path, p, &error)) << error;
    EXPECT_EQ(p.width, 20);
    EXPECT_EQ(p.height, 10);

    EXPECT_FALSE(loadPictureFile(path, p, &error, {}, png.size() - 1));
    EXPECT_FALSE(p.valid());
    EXPECT_EQ(error, "file too large: " + path);

    EXPECT_FALSE(loadPictureFile((dir / "missing.png").string(), p, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);

    EXPECT_FALSE(loadPictureFile(path, p, &error, {10, 10, 100}));
    EXPECT_EQ(error, path + ": too large: 20 x 10");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pl
