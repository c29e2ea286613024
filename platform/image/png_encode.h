#pragma once
// PNG encoding of RGB (colour type 2) and RGBA (colour type 6) pictures, 8 bits per channel.
// The rows are filtered and compressed in strips on several threads; the strips join into one
// zlib stream, so the file is an ordinary PNG that any decoder reads.

#include <cstdint>
#include <vector>

#include "platform/image/picture.h"

namespace pl {

struct PngOptions {
    bool flipRows = false;  // the picture's rows run bottom to top (a screen read-back)
    int level = 1;          // deflate effort, 1 (fastest) to 12 (smallest)
    int threads = 0;        // worker threads; 0 picks one per core, at most 16
};

// The PNG file for `picture`; empty when the picture is not valid(). Never throws.
std::vector<std::uint8_t> encodePng(const Picture& picture, const PngOptions& options = {});

}  // namespace pl
