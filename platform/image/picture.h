#pragma once
// Pictures in memory: 8-bit channels, rows from top to bottom, tightly packed.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pl {

struct Picture {
    int width = 0;                     // pixels
    int height = 0;                    // pixels
    int channels = 0;                  // 3 (RGB) or 4 (RGBA)
    std::vector<std::uint8_t> pixels;  // width * height * channels bytes

    bool valid() const {
        return width > 0 && height > 0 && (channels == 3 || channels == 4) &&
               pixels.size() == static_cast<std::size_t>(width) * height * channels;
    }
};

// Caps checked from the file's header before any pixel is decoded.
struct PictureLimits {
    int maxWidth = 8192;                // pixels
    int maxHeight = 8192;               // pixels
    std::int64_t maxPixels = 16 << 20;  // width * height

    bool allows(std::int64_t width, std::int64_t height) const {
        return width <= maxWidth && height <= maxHeight && width * height <= maxPixels;
    }
};

// Decodes a PNG or JPEG into RGBA. On failure returns an invalid Picture and, when `error` is
// given, a one-line reason ("not a picture", "too large: 65535 x 65535", ...). Never throws.
Picture decodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits = {},
                      std::string* error = nullptr);

// Reads a PNG or JPEG file and decodes it like decodePicture. False (with a reason in `error`)
// when the file cannot be read, is larger than `maxFileBytes`, or does not decode.
bool loadPictureFile(const std::string& path, Picture& out, std::string* error = nullptr,
                     const PictureLimits& limits = {}, std::size_t maxFileBytes = 64u << 20);

}  // namespace pl
