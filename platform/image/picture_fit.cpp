/*
 * Works out the size at which a picture fits a box, shrinks pixels to that size by averaging, and
 * removes an alpha channel that carries nothing. The shrinking reads the source row by row and
 * keeps only one target row of sums besides the result. A separate header reader gives a file's
 * size without decoding its pixels, so that limits and the fitted size can be settled first.
 */
#include "platform/image/picture_fit.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace pl {

// Keeps the proportions and never enlarges. The tighter side sets the scale: 4000 x 3000 in a 1080
// x 2340 box gives min(0.27, 0.78) = 0.27, hence 1080 x 810.
PictureSize fittedSize(int width, int height, int maxWidth, int maxHeight) {
    if (width <= 0 || height <= 0) return {std::max(width, 0), std::max(height, 0)};
    if (maxWidth <= 0 || maxHeight <= 0 || (width <= maxWidth && height <= maxHeight))
        return {width, height};
    const double scale =
        std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
    // The lower bound keeps very thin pictures from vanishing: 5000 x 2 in 100 x 100 has scale
    // 0.02, and the height of 0.04 would round to 0.
    const int w = std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxWidth);
    const int h = std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxHeight);
    return {w, h};
}

Picture fitPicture(Picture picture, int maxWidth, int maxHeight) {
    if (!picture.valid()) return picture;
    const PictureSize to = fittedSize(picture.width, picture.height, maxWidth, maxHeight);
    if (to.width == picture.width && to.height == picture.height) return picture;
    return fitPixels(picture.pixels.data(), picture.width, picture.height, picture.channels,
                     to.width, to.height);
}

// Needs 1 <= toWidth <= width and 1 <= toHeight <= height, as fittedSize() gives when it shrinks.
// A larger target would leave some pixels without any source, and the average would divide by
// zero.
Picture fitPixels(const std::uint8_t* pixels, int width, int height, int c, int toWidth,
                  int toHeight) {
    const PictureSize to{toWidth, toHeight};
    Picture out;
    out.width = to.width;
    out.height = to.height;
    out.channels = c;
    out.pixels.resize(static_cast<std::size_t>(to.width) * to.height * c);
    // Source columns [x0, x1) and rows [y0, y1) of each target pixel; every source pixel lands in
    // exactly one target pixel, so the sums stay exact integers.
    std::vector<int> cols(static_cast<std::size_t>(to.width) + 1);
    // Shrinking 10 columns to 4 gives the edges 0, 2, 5, 7, 10, so the blocks are 2, 3, 2 and 3
    // wide. The last edge is exactly `width`, which leaves no column out.
    for (int x = 0; x <= to.width; ++x)
        cols[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<long long>(x) * width / to.width);
    // 32 bits suffice under the default cap of 16 << 20 pixels: even if all of them fell into one
    // target pixel, 255 * 16777216 = 4278190080 plus the rounding term stays below 2^32. A much
    // higher cap would need wider sums.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(to.width) * c);
    for (int ty = 0; ty < to.height; ++ty) {
        const int y0 = static_cast<int>(static_cast<long long>(ty) * height / to.height);
        const int y1 = static_cast<int>(static_cast<long long>(ty + 1) * height / to.height);
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * width * c;
            for (int tx = 0; tx < to.width; ++tx) {
                std::uint32_t* s = &sums[static_cast<std::size_t>(tx) * c];
                for (int x = cols[static_cast<std::size_t>(tx)];
                     x < cols[static_cast<std::size_t>(tx) + 1]; ++x)
                    for (int k = 0; k < c; ++k)
                        s[k] += row[static_cast<std::size_t>(x) * c + k];
            }
        }
        std::uint8_t* dst = out.pixels.data() + static_cast<std::size_t>(ty) * to.width * c;
        for (int tx = 0; tx < to.width; ++tx) {
            // Blocks differ in size, so the divisor is worked out for each target pixel.
            const std::uint32_t n = static_cast<std::uint32_t>(
                (cols[static_cast<std::size_t>(tx) + 1] - cols[static_cast<std::size_t>(tx)]) *
                (y1 - y0));
            // Adding n / 2 rounds to the nearest value: a sum of 7 over 4 pixels gives (7 + 2) / 4
            // = 2, where plain division would give 1.
            for (int k = 0; k < c; ++k)
                dst[static_cast<std::size_t>(tx) * c + k] = static_cast<std::uint8_t>(
                    (sums[static_cast<std::size_t>(tx) * c + k] + n / 2) / n);
        }
    }
    return out;
}

Picture dropOpaqueAlpha(Picture picture) {
    if (!picture.valid() || picture.channels != 4) return picture;
    const std::size_t n = static_cast<std::size_t>(picture.width) * picture.height;
    for (std::size_t i = 0; i < n; ++i)
        if (picture.pixels[i * 4 + 3] != 255) return picture;
    // In place, front to back: pixel i's three bytes never overtake pixel i's four.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < 3; ++k)
            picture.pixels[i * 3 + k] = picture.pixels[i * 4 + k];
    // Size and channel count have to change together, because valid() compares them.
    picture.pixels.resize(n * 3);
    picture.pixels.shrink_to_fit();
    picture.channels = 3;
    return picture;
}

// Returns false for anything but a PNG or JPEG with a readable, positive size. No limit is applied
// here; that is left to the caller.
bool readPictureSize(std::span<const std::uint8_t> bytes, PictureSize& size) {
    size = {};
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 24 && std::equal(kPng, kPng + 8, bytes.begin())) {
        // The IHDR chunk comes first; its numbers are taken as they are, however large.
        if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
            return false;
        auto be31 = [&](std::size_t at) {
            const std::uint32_t v = std::uint32_t{bytes[at]} << 24 |
                                    std::uint32_t{bytes[at + 1]} << 16 |
                                    std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
            // Clamped because a value above INT_MAX would turn negative in the cast; as INT_MAX it
            // still exceeds the default caps.
            return static_cast<int>(std::min<std::uint32_t>(v, INT_MAX));
        };
        size = {be31(16), be31(20)};
        return size.width > 0 && size.height > 0;
    }
    const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    // stb takes the length as an int, so a longer file is refused before the cast.
    if (!jpeg || bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                               static_cast<int>(bytes.size()), &w, &h, &comp) ||
        w <= 0 || h <= 0)
        return false;
    size = {w, h};
    return true;
}

}  // namespace pl
