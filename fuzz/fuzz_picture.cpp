// Picture decoding: any bytes give a valid picture within the caps or a refusal.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pl::PictureLimits limits;
    limits.maxWidth = 4096;
    limits.maxHeight = 4096;
    limits.maxPixels = 4 << 20;
    std::string error;
    pl::Picture p = pl::decodePicture(std::span<const std::uint8_t>(data, size), limits, &error);
    if (p.valid() && (p.width > limits.maxWidth || p.height > limits.maxHeight)) __builtin_trap();
    if (!p.valid() && error.empty()) __builtin_trap();  // a refusal says why
    return 0;
}
