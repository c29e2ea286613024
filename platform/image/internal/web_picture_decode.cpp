/*
 * Sends a picture's bytes to the page's createImageBitmap and reads the pixels back from an
 * OffscreenCanvas drawn at the wanted size. The start returns at once; the answer comes later as
 * two exported calls, the first asking the decoder for room in the wasm heap, the second telling
 * it whether the pixels were written there. Module.pelloraDecoders holds decoder addresses, and
 * both the success and the failure handler look there before calling into wasm.
 */
#include "platform/image/internal/web_picture_decode.h"

#include <emscripten/emscripten.h>

#include "platform/image/picture_decoder.h"

namespace {

// The page keeps the decoders that are alive; an answer for one that went is dropped, so no
// call ever reaches a destroyed decoder. The body is JavaScript.
// clang-format off
EM_JS(int, webDecodePicture, (void* decoder, int id, const unsigned char* bytes, int size,
                              int width, int height), {
    if (typeof createImageBitmap !== 'function' || typeof OffscreenCanvas !== 'function') return 0;
    const live = Module.pelloraDecoders || (Module.pelloraDecoders = new Set());
    live.add(decoder);
    const data = HEAPU8.slice(bytes, bytes + size);
    createImageBitmap(new Blob([data]), {premultiplyAlpha : 'none', colorSpaceConversion : 'none'})
        .then(function(bitmap) {
            if (!live.has(decoder)) {
                bitmap.close();
                return;
            }
            const canvas = new OffscreenCanvas(width, height);
            const g = canvas.getContext('2d', {willReadFrequently : true});
            g.imageSmoothingEnabled = true;
            g.imageSmoothingQuality = 'high';
            g.drawImage(bitmap, 0, 0, width, height);
            bitmap.close();
            const pixels = g.getImageData(0, 0, width, height).data;
            const at = _pellora_picture_pixels(decoder, id, width, height);
            // HEAPU8 is looked up only now because the call above allocates: if the heap grows, a
            // view taken earlier is detached.
            if (at) HEAPU8.set(pixels, at);
            _pellora_picture_done(decoder, id, at ? 1 : 0);
        })
        .catch(function(e) {
            // Also reached when a step of the handler above throws, so the job still gets its
            // answer.
            if (live.has(decoder)) _pellora_picture_done(decoder, id, 0);
        });
    return 1;
});

EM_JS(void, webForgetDecoder, (void* decoder), {
    if (Module.pelloraDecoders) Module.pelloraDecoders.delete(decoder);
});
// clang-format on

}  // namespace

extern "C" {
// Room for job `id`'s RGBA pixels; null when the job is gone.
EMSCRIPTEN_KEEPALIVE unsigned char* pellora_picture_pixels(pl::PictureDecoder* decoder, int id,
                                                           int width, int height) {
    return decoder->browserPixels(id, width, height);
}
EMSCRIPTEN_KEEPALIVE void pellora_picture_done(pl::PictureDecoder* decoder, int id, int ok) {
    decoder->browserDone(id, ok != 0);
}
}

namespace pl {

bool startBrowserDecode(PictureDecoder& decoder, int id, std::span<const std::uint8_t> bytes,
                        int width, int height) {
    // The script slices its own copy out of the heap before it returns, so `bytes` need only stay
    // valid during this call.
    return webDecodePicture(&decoder, id, bytes.data(), static_cast<int>(bytes.size()), width,
                            height) != 0;
}

void forgetBrowserDecodes(PictureDecoder& decoder) {
    webForgetDecoder(&decoder);
}

}  // namespace pl
