#include "platform/image/png_encode.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <span>
#include <thread>

#include "platform/image/internal/deflate_join.h"
#include "platform/image/internal/png_filter.h"

namespace pl {
namespace {

// About this much filtered data per strip: big enough that the strip boundaries cost little
// compression (0.2% against twice as much), small enough that a picture splits into several
// strips per core, and that a strip, a piece of the polled writer's work, takes 2-4 ms in a
// browser.
constexpr std::size_t kStripBytes = 128 * 1024;
constexpr int kMaxThreads = 16;

using Compressor = std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)>;

Compressor makeCompressor(int level) {
    return Compressor(libdeflate_alloc_compressor(std::clamp(level, 1, 12)),
                      libdeflate_free_compressor);
}

// Where the rows come from: output row y is picture row y, or height-1-y when flipped.
struct RowSource {
    const std::uint8_t* pixels;
    std::size_t stride;
    int height;
    bool flip;

    const std::uint8_t* row(int y) const {
        const int src = flip ? height - 1 - y : y;
        return pixels + static_cast<std::size_t>(src) * stride;
    }
};

struct Strip {
    int firstRow = 0;
    int rows = 0;
    std::vector<std::uint8_t> deflated;  // raw deflate, joinable unless it is the last strip
    std::uint32_t adler = 1;             // of the filtered bytes
    std::size_t filteredBytes = 0;
    bool ok = false;
};

void filterStrip(const RowSource& src, int bpp, const Strip& strip, std::uint8_t* out,
                 std::uint8_t* scratch) {
    for (int r = 0; r < strip.rows; ++r) {
        const int y = strip.firstRow + r;
        filterRow(src.row(y), y > 0 ? src.row(y - 1) : nullptr, src.stride, bpp,
                  out + static_cast<std::size_t>(r) * (src.stride + 1), scratch);
    }
}

// Filters and compresses one strip. The worker's buffers are reused from strip to strip, and
// only the compressed bytes are kept: fresh pages cost more than the copy.
struct WorkerBuffers {
    std::vector<std::uint8_t> filtered, scratch, compressed;
};

void encodeStrip(const RowSource& src, int bpp, bool last, libdeflate_compressor* compressor,
                 WorkerBuffers& buffers, Strip& strip) {
    strip.filteredBytes = static_cast<std::size_t>(strip.rows) * (src.stride + 1);
    buffers.filtered.resize(strip.filteredBytes);
    buffers.scratch.resize(2 * src.stride);
    filterStrip(src, bpp, strip, buffers.filtered.data(), buffers.scratch.data());
    strip.adler = libdeflate_adler32(1, buffers.filtered.data(), strip.filteredBytes);
    const std::size_t bound = libdeflate_deflate_compress_bound(compressor, strip.filteredBytes);
    if (buffers.compressed.size() < bound) buffers.compressed.resize(bound);
    const std::size_t n =
        libdeflate_deflate_compress(compressor, buffers.filtered.data(), strip.filteredBytes,
                                    buffers.compressed.data(), buffers.compressed.size());
    strip.deflated.reserve(n + 5);  // room for the joining block
    strip.deflated.assign(buffers.compressed.begin(), buffers.compressed.begin() + n);
    strip.ok = n > 0 && (last || makeJoinable(strip.deflated));
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

// Appends a chunk whose data are the concatenation of `parts`.
void putChunk(std::vector<std::uint8_t>& out, const char type[4],
              std::initializer_list<std::span<const std::uint8_t>> parts) {
    std::size_t length = 0;
    for (auto part : parts)
        length += part.size();
    putBigEndian(out, static_cast<std::uint32_t>(length));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    for (auto part : parts)
        out.insert(out.end(), part.begin(), part.end());
    putBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, length + 4));
}

std::array<std::uint8_t, 2> zlibHeader(int level) {
    const std::uint8_t cmf = 0x78;  // deflate, 32 KiB window
    const int flevel = level <= 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    int flg = flevel << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    return {cmf, static_cast<std::uint8_t>(flg)};
}

// Runs `work` on `threads` threads including the caller's. Threads that cannot be started are
// simply not used: the caller's loop picks up their share.
template <typename Work>
void runOnThreads(int threads, Work&& work) {
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (...) {
            break;
        }
    }
    work();
    for (auto& t : helpers)
        t.join();
}

// The picture's rows cut into strips of about kStripBytes of filtered data.
std::vector<Strip> planStrips(const RowSource& src) {
    const int rowsPerStrip =
        static_cast<int>(std::max<std::size_t>(1, kStripBytes / (src.stride + 1)));
    const int stripCount = (src.height + rowsPerStrip - 1) / rowsPerStrip;
    std::vector<Strip> strips(static_cast<std::size_t>(stripCount));
    for (int s = 0; s < stripCount; ++s) {
        strips[s].firstRow = s * rowsPerStrip;
        strips[s].rows = std::min(rowsPerStrip, src.height - s * rowsPerStrip);
    }
    return strips;
}

RowSource rowSource(const Picture& picture, const PngOptions& options) {
    return {picture.pixels.data(), static_cast<std::size_t>(picture.width) * picture.channels,
            picture.height, options.flipRows};
}

// The file from the compressed strips; empty when one of them failed.
std::vector<std::uint8_t> assemble(const Picture& picture, const PngOptions& options,
                                   const std::vector<Strip>& strips) {
    std::size_t deflatedTotal = 0;
    for (const Strip& strip : strips) {
        if (!strip.ok) return {};
        deflatedTotal += strip.deflated.size();
    }
    std::uint32_t adler = 1;
    for (const Strip& strip : strips) {
        adler = adler32Combine(adler, strip.adler, strip.filteredBytes);
    }

    std::vector<std::uint8_t> png;
    png.reserve(deflatedTotal + 12 * strips.size() + 64);
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    png.insert(png.end(), kSignature, kSignature + 8);

    std::vector<std::uint8_t> ihdr;
    putBigEndian(ihdr, static_cast<std::uint32_t>(picture.width));
    putBigEndian(ihdr, static_cast<std::uint32_t>(picture.height));
    ihdr.push_back(8);                              // bits per channel
    ihdr.push_back(picture.channels == 4 ? 6 : 2);  // RGBA : RGB
    ihdr.push_back(0);                              // deflate
    ihdr.push_back(0);                              // adaptive filtering
    ihdr.push_back(0);                              // not interlaced
    putChunk(png, "IHDR", {ihdr});

    // One IDAT per strip: the zlib header leads the first, the checksum closes the last.
    const auto header = zlibHeader(options.level);
    std::vector<std::uint8_t> trailer;
    putBigEndian(trailer, adler);
    for (std::size_t s = 0; s < strips.size(); ++s) {
        const std::span<const std::uint8_t> none;
        putChunk(png, "IDAT",
                 {s == 0 ? std::span<const std::uint8_t>(header) : none, strips[s].deflated,
                  s + 1 == strips.size() ? std::span<const std::uint8_t>(trailer) : none});
    }
    putChunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> encodeUnguarded(const Picture& picture, const PngOptions& options) {
    const RowSource src = rowSource(picture, options);
    std::vector<Strip> strips = planStrips(src);
    const int stripCount = static_cast<int>(strips.size());

    int threads = options.threads > 0 ? options.threads
                                      : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(std::min(threads, stripCount), 1, kMaxThreads);
    std::atomic<int> next{0};
    runOnThreads(threads, [&] {
        Compressor compressor = makeCompressor(options.level);
        if (!compressor) return;
        WorkerBuffers buffers;
        for (int s; (s = next.fetch_add(1)) < stripCount;) {
            try {
                encodeStrip(src, picture.channels, s == stripCount - 1, compressor.get(), buffers,
                            strips[s]);
            } catch (const std::bad_alloc&) {
                strips[s].ok = false;  // the whole picture fails below; nothing leaves a thread
            }
        }
    });
    return assemble(picture, options, strips);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Picture& picture, const PngOptions& options) {
    if (!picture.valid()) return {};
    try {
        return encodeUnguarded(picture, options);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

struct PngEncoder::State {
    Picture picture;
    PngOptions options;
    RowSource src{};
    std::vector<Strip> strips;
    std::size_t next = 0;
    Compressor compressor{nullptr, libdeflate_free_compressor};
    WorkerBuffers buffers;
    std::vector<std::uint8_t> file;
    bool finished = false;
};

PngEncoder::PngEncoder(Picture picture, PngOptions options) : state_(std::make_unique<State>()) {
    State& st = *state_;
    st.picture = std::move(picture);
    st.options = options;
    if (!st.picture.valid()) {
        st.finished = true;
        return;
    }
    try {
        st.src = rowSource(st.picture, options);
        st.strips = planStrips(st.src);
        st.compressor = makeCompressor(options.level);
    } catch (const std::bad_alloc&) {
        st.strips.clear();
    }
    if (!st.compressor || st.strips.empty()) st.finished = true;
}

PngEncoder::~PngEncoder() = default;
PngEncoder::PngEncoder(PngEncoder&&) noexcept = default;
PngEncoder& PngEncoder::operator=(PngEncoder&&) noexcept = default;

bool PngEncoder::finished() const {
    return !state_ || state_->finished;
}

bool PngEncoder::step() {
    if (finished()) return true;
    State& st = *state_;
    try {
        if (st.next < st.strips.size()) {
            Strip& strip = st.strips[st.next];
            encodeStrip(st.src, st.picture.channels, st.next + 1 == st.strips.size(),
                        st.compressor.get(), st.buffers, strip);
            ++st.next;
            if (!strip.ok) st.finished = true;  // the file is given up; take() is empty
            return st.finished;
        }
        st.file = assemble(st.picture, st.options, st.strips);
    } catch (const std::bad_alloc&) {
        st.file.clear();
    }
    st.finished = true;
    st.picture = {};  // the pixels and the scratch go as soon as the file is made
    st.strips.clear();
    st.buffers = {};
    st.compressor.reset();
    return true;
}

std::vector<std::uint8_t> PngEncoder::take() {
    if (!finished()) return {};
    return std::move(state_->file);
}

}  // namespace pl
