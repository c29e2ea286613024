#pragma once
// PNG row filters (None, Sub, Up, Paeth) and the per-row choice among them.

#include <cstddef>
#include <cstdint>

namespace pl {

// Filters one row of `stride` bytes with `bpp` bytes per pixel into out[0] (the filter type)
// and out[1..stride]. `above` is the previous row as it stands in the picture, or null for the
// first row. Picks Sub, Up or Paeth, whichever leaves the smallest sum of absolute signed
// values (the usual estimate of what compresses best). `scratch` holds 2 * stride bytes.
void filterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t stride, int bpp,
               std::uint8_t* out, std::uint8_t* scratch);

}  // namespace pl
