#pragma once
// Pictures decoded by the browser's own image decoder, off the page's thread: the file goes to
// createImageBitmap, a canvas of the fitted size draws it (the browser does the shrinking), and
// its pixels are copied into the job's picture. The page then never holds the full-size picture
// nor the decoder's buffers in the wasm heap, and no frame waits for the decoding.

#include <cstdint>
#include <span>

namespace pl {

class PictureDecoder;

// Hands `bytes` to the browser for job `id` of `decoder`, to come back `width` x `height`
// through PictureDecoder's browser answers. False when the page has no such decoder (Node):
// the caller then decodes by itself.
bool startBrowserDecode(PictureDecoder& decoder, int id, std::span<const std::uint8_t> bytes,
                        int width, int height);
// The decoder is going: answers still on their way are dropped by the page.
void forgetBrowserDecodes(PictureDecoder& decoder);

}  // namespace pl
