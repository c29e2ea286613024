/*
 * Makes deterministic test pictures and converts between pictures and PNG files through libpng,
 * independently of the project's own encoder. Both picture makers size the pixel buffer first and
 * then fill it from a `Mix` generator started from the seed, so equal arguments repeat the
 * picture. The scene is painted pixel by pixel, later shapes replacing earlier colours, with noise
 * and clamping last. The libpng functions use its simplified interface with tightly packed 8-bit
 * rows, and return an empty result when libpng reports an error.
 */
#include "test_pictures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pl::test {
namespace {

// Clamping comes first because converting a float outside the byte's range is undefined; the
// fraction is then cut off.
std::uint8_t clampByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// A small, well-mixed generator (SplitMix64), so that the noise does not repeat in patterns
// the compressor could find.
struct Mix {
    std::uint64_t state;
    std::uint32_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
};

}  // namespace

Picture renderedScene(int width, int height, int channels, std::uint32_t seed) {
    Picture p;
    p.width = width;
    p.height = height;
    p.channels = channels;
    // Widening before the multiplication keeps the byte count from overflowing int.
    p.pixels.resize(static_cast<std::size_t>(width) * height * channels);
    Mix rng{seed};
    const float cx = width * 0.5f, cy = height * 0.6f, radius = width * 0.28f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float t = static_cast<float>(y) / height;
            float r = 90 + 110 * t, g = 140 + 70 * t, b = 235 - 40 * t;  // sky
            const float dx = x - cx, dy = y - cy, d = std::sqrt(dx * dx + dy * dy);
            if (d < radius) {  // a lit sphere
                // Brightness falls from the centre to 0.25 at the rim, and the right half gets 0.7
                // of the falling part: at the exact centre, 0.25 + 0.75 * 0.7 = 0.775.
                const float shade = 0.25f + 0.75f * (1 - d / radius) * (dx < 0 ? 1.0f : 0.7f);
                r = 210 * shade;
                g = 120 * shade;
                b = 60 * shade;
            }
            // Painted after the sphere, so it hides the part below: at 300 x 200 the sphere
            // reaches y = 204 and the floor starts after 160.
            if (y > height * 0.8f) {  // a textured floor
                r = 100 + 25 * std::sin(x * 0.07f) * std::cos(y * 0.05f);
                g = 80;
                b = 60;
            }
            if (x > width * 0.1f && x < width * 0.25f && y > height * 0.2f && y < height * 0.4f) {
                r = g = b = 40 + 60.0f * (x - width * 0.1f) / (width * 0.15f);  // a shaded box
            }
            // sensor noise, roughly bell-shaped within +-4, partly shared by the channels
            const std::uint32_t n = rng.next();
            // One draw is split into 10-bit fields, one per noise value. Each gives two numbers
            // from 0 to 4; the 4 is subtracted after the cast to float, as unsigned arithmetic
            // would wrap below zero.
            auto noise = [n](int channel) {
                const std::uint32_t v = n >> (10 * channel) & 1023;
                return static_cast<float>((v & 31) % 5 + (v >> 5) % 5) - 4;
            };
            std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(y) * width + x) * channels];
            const float shared = noise(0) * 0.5f;
            px[0] = clampByte(r + shared + noise(1));
            px[1] = clampByte(g + shared + noise(2));
            px[2] = clampByte(b + shared + noise(1) * 0.5f);
            // Alpha follows the sphere's circle even where the floor or box covers it; elsewhere
            // it cycles from 128 to 255 across x.
            if (channels == 4) px[3] = static_cast<std::uint8_t>(d < radius ? 255 : 128 + x % 128);
        }
    }
    return p;
}

Picture noisePicture(int width, int height, int channels, std::uint32_t seed) {
    Picture p;
    p.width = width;
    p.height = height;
    p.channels = channels;
    p.pixels.resize(static_cast<std::size_t>(width) * height * channels);
    Mix rng{seed};
    for (auto& byte : p.pixels)
        byte = static_cast<std::uint8_t>(rng.next());
    return p;
}

Picture decodeWithLibpng(const std::vector<std::uint8_t>& png, int* colourType) {
    png_image image;
    // libpng requires the structure to be zeroed, its internal pointer included, before the
    // version is set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    if (colourType) *colourType = alpha ? 6 : 2;
    // Setting the format here asks libpng to convert its output, and `PNG_IMAGE_SIZE` below
    // computes the buffer size from it.
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.channels = alpha ? 4 : 3;
    p.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return p;
}

std::vector<std::uint8_t> encodeWithLibpng(const Picture& picture) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = picture.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels.data(), 0, nullptr)) {
        return {};
    }
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.pixels.data(), 0,
                                   nullptr)) {
        return {};
    }
    out.resize(size);
    return out;
}

}  // namespace pl::test
