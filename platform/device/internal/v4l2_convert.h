#pragma once
// Pixel conversions for webcam frames: packed YUYV 4:2:2 and Motion-JPEG into RGBA.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/image/picture.h"

namespace pl {

// Converts a YUYV frame (Y0 U Y1 V per two pixels, BT.601 studio range) of `width` x `height`
// with `stride` bytes per row into RGBA. False when the sizes do not fit the data or the width
// is odd.
bool convertYuyvToRgba(std::span<const std::uint8_t> data, int width, int height, int stride,
                       Picture& out);

// The JPEG `jpeg` with the standard Huffman tables inserted before its scan when it carries
// none of its own (webcams leave them out of Motion-JPEG frames). A stream that already has
// tables, or is not a JPEG, comes back unchanged.
std::vector<std::uint8_t> withStandardHuffmanTables(std::span<const std::uint8_t> jpeg);

// Decodes one Motion-JPEG frame into RGBA. False, with a reason in `error`, when it does not
// decode (a torn frame).
bool convertMjpegToRgba(std::span<const std::uint8_t> data, Picture& out,
                        std::string* error = nullptr);

}  // namespace pl
