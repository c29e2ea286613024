#include "platform/render/renderer.h"

#include <algorithm>

namespace pl {

Picture blankPicture(int w, int h, PixelFormat format) {
    Picture p;
    p.width = std::max(w, 0);
    p.height = std::max(h, 0);
    p.channels = format == PixelFormat::RGBA ? 4 : 3;
    p.pixels.assign(static_cast<std::size_t>(p.width) * p.height * p.channels, 0);
    return p;
}

}  // namespace pl
