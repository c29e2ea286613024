// Picture decoding: any bytes give a valid picture within the caps or a refusal.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small caps keep each input cheap (stb zero-fills what a header claims); the cap logic is
    // the same at any size, and the hostile-server test covers the app's real caps.
    pl::PictureLimits limits;
    limits.maxWidth = 1024;
    limits.maxHeight = 1024;
    limits.maxPixels = 256 << 10;
    std::string error;
    pl::Picture p = pl::decodePicture(std::span<const std::uint8_t>(data, size), limits, &error);
    if (p.valid() && (p.width > limits.maxWidth || p.height > limits.maxHeight)) __builtin_trap();
    if (!p.valid() && error.empty()) __builtin_trap();  // a refusal says why
    return 0;
}
