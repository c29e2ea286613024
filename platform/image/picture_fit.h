#pragma once
// Pictures kept at the size they are drawn at: the size a picture fits into a box at (aspect kept,
// never enlarged) and a box-filtered copy at that size.

#include "platform/image/picture.h"

namespace pl {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The largest size of `width` x `height` that fits `maxWidth` x `maxHeight` with the aspect
// kept; the size itself when it fits already (or a box side is not positive). Never below 1 x 1.
PictureSize fittedSize(int width, int height, int maxWidth, int maxHeight);

// `picture` made to fit `maxWidth` x `maxHeight` (see fittedSize): each pixel the mean of the
// source pixels it covers, so thin lines and text keep their weight. Returned as it is when it
// already fits; an invalid picture stays invalid.
Picture fitPicture(Picture picture, int maxWidth, int maxHeight);

// An RGBA picture whose every pixel is opaque as RGB (a quarter fewer bytes, drawn the same);
// any other picture as it is.
Picture dropOpaqueAlpha(Picture picture);

// The same from `width` x `height` pixels of `channels` bytes each, to exactly `toWidth` x
// `toHeight` (each at most the source's).
Picture fitPixels(const std::uint8_t* pixels, int width, int height, int channels, int toWidth,
                  int toHeight);

// Decodes like decodePicture and makes the picture fit `maxWidth` x `maxHeight` (fitPicture)
// straight from the decoder's buffer: a picture that shrinks is never also copied at full size,
// and one opaque everywhere comes as RGB (dropOpaqueAlpha) without an RGBA copy first.
Picture decodeFittedPicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits,
                            int maxWidth, int maxHeight, std::string* error = nullptr);

// The width and height a PNG or JPEG file declares, read from its header without decoding a
// pixel. False when the bytes are not such a file.
bool readPictureSize(std::span<const std::uint8_t> bytes, PictureSize& size);

}  // namespace pl
