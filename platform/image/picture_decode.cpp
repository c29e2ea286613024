// PNG and JPEG decoding through stb_image. stb is not written for hostile input, so the size is
// read from the header and checked against the caps before a single pixel is decoded, and only
// the two formats we need reach it at all.

#include <stb_image.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include "platform/image/internal/jpeg_tables.h"
#include "platform/image/picture.h"
#include "platform/image/picture_fit.h"

namespace pl {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool looksLikePng(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof kPngSignature) return false;
    for (std::size_t i = 0; i < sizeof kPngSignature; ++i) {
        if (bytes[i] != kPngSignature[i]) return false;
    }
    return true;
}

bool looksLikeJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// The size in a PNG's IHDR chunk, which must come first. stb refuses some large sizes itself
// with a vaguer message, so the caps are checked on these numbers.
bool pngHeaderSize(std::span<const std::uint8_t> bytes, std::uint32_t& w, std::uint32_t& h) {
    if (bytes.size() < 24 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' ||
        bytes[15] != 'R') {
        return false;
    }
    auto be32 = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
               std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
    };
    w = be32(16);
    h = be32(20);
    return true;
}

// True when every chunk up to IEND lies inside the bytes. stb sizes its buffer for the
// compressed data from the lengths the chunks claim, so a 70-byte file claiming a 2 GB IDAT
// would get a 2 GB allocation before stb notices the bytes are not there.
bool pngChunksFit(std::span<const std::uint8_t> bytes) {
    std::size_t at = sizeof kPngSignature;
    while (at + 8 <= bytes.size()) {
        const std::uint64_t length = std::uint64_t{bytes[at]} << 24 |
                                     std::uint64_t{bytes[at + 1]} << 16 |
                                     std::uint64_t{bytes[at + 2]} << 8 | bytes[at + 3];
        const bool last = bytes[at + 4] == 'I' && bytes[at + 5] == 'E' && bytes[at + 6] == 'N' &&
                          bytes[at + 7] == 'D';
        if (last) return true;
        // Length, type, data and CRC.
        if (length > bytes.size() - at - 8 || bytes.size() - at - 8 - length < 4) return false;
        at += 12 + static_cast<std::size_t>(length);
    }
    return true;
}

// True when the picture can have no transparent pixel: a JPEG, or a PNG of colour type 0 or 2
// (grey, RGB) without a tRNS chunk before its data. Only read after pngChunksFit passed.
bool opaqueByFormat(std::span<const std::uint8_t> bytes) {
    if (looksLikeJpeg(bytes)) return true;
    if (bytes.size() < 26) return false;
    const std::uint8_t colourType = bytes[25];
    if (colourType != 0 && colourType != 2) return false;
    std::size_t at = sizeof kPngSignature;
    while (at + 8 <= bytes.size()) {
        const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                                   std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        const std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        if (type == "tRNS") return false;
        if (type == "IDAT" || type == "IEND") return true;
        at += 12 + length;
    }
    return true;
}

Picture fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return {};
}

std::string sizeText(long long w, long long h) {
    return std::to_string(w) + " x " + std::to_string(h);
}

// `w` x `h` RGBA pixels as a picture: RGB when every pixel is opaque, copied once either way.
Picture opaqueAsRgb(const stbi_uc* rgba, int w, int h) {
    const std::size_t n = static_cast<std::size_t>(w) * h;
    bool opaque = true;
    for (std::size_t i = 0; i < n && opaque; ++i)
        opaque = rgba[i * 4 + 3] == 255;
    Picture picture;
    picture.width = w;
    picture.height = h;
    picture.channels = opaque ? 3 : 4;
    if (!opaque) {
        picture.pixels.assign(rgba, rgba + n * 4);
        return picture;
    }
    picture.pixels.resize(n * 3);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < 3; ++k)
            picture.pixels[i * 3 + k] = rgba[i * 4 + k];
    return picture;
}

// With a box (fitW, fitH > 0) the picture is made to fit it from stb's buffer, as RGB when
// opaque.
Picture decodeUnguarded(std::span<const std::uint8_t> bytes, const PictureLimits& limits,
                        std::string* error, int fitW = 0, int fitH = 0) {
    if (bytes.empty()) return fail(error, "empty");
    if (!looksLikePng(bytes) && !looksLikeJpeg(bytes)) return fail(error, "not a picture");
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return fail(error, "file too large");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    auto tooLarge = [&](std::int64_t w, std::int64_t h) { return !limits.allows(w, h); };

    if (looksLikePng(bytes)) {
        std::uint32_t pw = 0, ph = 0;
        if (!pngHeaderSize(bytes, pw, ph)) return fail(error, "corrupt header: no IHDR");
        if (tooLarge(pw, ph)) return fail(error, "too large: " + sizeText(pw, ph));
        if (!pngChunksFit(bytes)) return fail(error, "corrupt: a chunk runs past the end");
    }
    if (looksLikeJpeg(bytes)) {
        if (const char* problem = jpegHuffmanProblem(bytes)) {
            return fail(error, std::string("corrupt: ") + problem);
        }
    }

    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &comp) || w <= 0 || h <= 0) {
        const char* why = stbi_failure_reason();
        return fail(error, std::string("corrupt header: ") + (why ? why : "unknown"));
    }
    const long long pixels = static_cast<long long>(w) * h;
    if (tooLarge(w, h)) return fail(error, "too large: " + sizeText(w, h));

    // Fitted pictures without alpha are decoded as RGB: a quarter less at the decoder's peak.
    const bool fitted = fitW > 0 && fitH > 0;
    const int channels = fitted && opaqueByFormat(bytes) ? 3 : 4;
    int dw = 0, dh = 0, dcomp = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(data, length, &dw, &dh, &dcomp, channels), stbi_image_free);
    if (!decoded) {
        const char* why = stbi_failure_reason();
        return fail(error, std::string("corrupt: ") + (why ? why : "unknown"));
    }
    if (dw != w || dh != h) return fail(error, "corrupt: size changed while decoding");

    if (error) error->clear();
    const PictureSize to = fittedSize(w, h, fitW, fitH);
    if (to.width != w || to.height != h)
        return dropOpaqueAlpha(fitPixels(decoded.get(), w, h, channels, to.width, to.height));
    if (fitted && channels == 4) return opaqueAsRgb(decoded.get(), w, h);
    Picture picture;
    picture.width = w;
    picture.height = h;
    picture.channels = channels;
    picture.pixels.assign(decoded.get(),
                          decoded.get() + static_cast<std::size_t>(pixels) * channels);
    return picture;
}

}  // namespace

Picture decodePicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits,
                      std::string* error) {
    try {
        return decodeUnguarded(bytes, limits, error);
    } catch (const std::bad_alloc&) {
        return fail(error, "out of memory");
    }
}

Picture decodeFittedPicture(std::span<const std::uint8_t> bytes, const PictureLimits& limits,
                            int maxWidth, int maxHeight, std::string* error) {
    try {
        return decodeUnguarded(bytes, limits, error, maxWidth, maxHeight);
    } catch (const std::bad_alloc&) {
        return fail(error, "out of memory");
    }
}

bool loadPictureFile(const std::string& path, Picture& out, std::string* error,
                     const PictureLimits& limits, std::size_t maxFileBytes) {
    out = {};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file.get());
        if (n > 0) {
            if (bytes.size() + n > maxFileBytes) {
                if (error) *error = "file too large: " + path;
                return false;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        if (n < sizeof chunk) break;
    }
    if (std::ferror(file.get())) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    std::string reason;
    out = decodePicture(bytes, limits, &reason);
    if (!out.valid()) {
        if (error) *error = path + ": " + reason;
        return false;
    }
    if (error) error->clear();
    return true;
}

}  // namespace pl
