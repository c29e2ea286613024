#pragma once
// Turning a picture's rows over: a GL read-back's rows run bottom up, a picture's top down.

#include <algorithm>
#include <cstddef>

#include "platform/image/picture.h"

namespace pl {

inline void flipRows(Picture& p) {
    const std::size_t row =
        static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.channels);
    std::uint8_t* data = p.pixels.data();
    for (int top = 0, bottom = p.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(data + static_cast<std::size_t>(top) * row,
                         data + static_cast<std::size_t>(top + 1) * row,
                         data + static_cast<std::size_t>(bottom) * row);
}

}  // namespace pl
