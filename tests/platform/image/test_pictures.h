#pragma once
// Pictures made in the tests: a "rendered scene" like the ones the photo button saves, and
// small patterns for exact round trips.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/picture.h"

namespace pl::test {

// Sky gradient, a few shaded shapes and camera-like noise; deterministic for a given seed.
Picture renderedScene(int width, int height, int channels, std::uint32_t seed = 1);

// Every byte drawn from a generator: the worst case for compression.
Picture noisePicture(int width, int height, int channels, std::uint32_t seed = 7);

// Decodes a PNG with libpng, keeping its channel count; invalid picture on any error.
Picture decodeWithLibpng(const std::vector<std::uint8_t>& png, int* colourType = nullptr);

// A PNG file written by libpng (for decoder tests that must not depend on our encoder).
std::vector<std::uint8_t> encodeWithLibpng(const Picture& picture);

}  // namespace pl::test
