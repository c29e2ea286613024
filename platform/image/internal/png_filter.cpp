/*
 * Filters one row of image bytes for PNG, writing a filter type byte and then the filtered bytes.
 * With a row above, filterRow tries Paeth, Up and Sub and keeps the one with the smallest sum of
 * absolute signed output, a cheap estimate of how well the row will compress. Each Fast kernel
 * returns that sum along with its output, and uses SSE2 where the build has it and the Plain loops
 * elsewhere. No state is kept between rows, so the caller supplies the unfiltered previous row and
 * the scratch space.
 */
#include "platform/image/internal/png_filter.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pl {
namespace {

// The values are PNG's own filter type bytes, written as they are in front of the row; Average,
// type 3, is not tried.
enum Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kPaeth = 4 };

// Every kernel filters bytes [begin, end) of a row and returns the sum of |signed output|.
// Every output byte depends only on the unfiltered rows, so a row splits into independent
// pieces: a plain loop for the first pixel and the tail, 16 bytes at a time in between.

std::uint32_t absSigned(std::uint8_t v) {
    // Widening to int before abs keeps 0x80 correct: it is -128 and costs 128. 0xFE is -2 and
    // costs 2.
    return static_cast<std::uint32_t>(std::abs(static_cast<std::int8_t>(v)));
}

// Picks whichever of left, above and upper left is nearest to a + b - c. With a=10, b=20, c=12 the
// estimate is 18, the distances are 8, 2 and 6, and b wins. Ties must go to a, then b, then c,
// because a PNG decoder repeats the same choice to undo the filter.
int paethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// The left and upper-left neighbours of the first pixel are zero.
std::uint8_t left(const std::uint8_t* row, std::size_t i, int bpp) {
    return i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0;
}

std::uint32_t subPlain(const std::uint8_t* row, int bpp, std::size_t begin, std::size_t end,
                       std::uint8_t* out) {
    std::uint32_t cost = 0;
    for (std::size_t i = begin; i < end; ++i) {
        // The difference wraps modulo 256, which the decoder's addition undoes: 3 - 5 is stored as
        // 254 and costs 2.
        out[i] = static_cast<std::uint8_t>(row[i] - left(row, i, bpp));
        cost += absSigned(out[i]);
    }
    return cost;
}

std::uint32_t upPlain(const std::uint8_t* row, const std::uint8_t* above, std::size_t begin,
                      std::size_t end, std::uint8_t* out) {
    std::uint32_t cost = 0;
    for (std::size_t i = begin; i < end; ++i) {
        out[i] = static_cast<std::uint8_t>(row[i] - above[i]);
        cost += absSigned(out[i]);
    }
    return cost;
}

std::uint32_t paethPlain(const std::uint8_t* row, const std::uint8_t* above, int bpp,
                         std::size_t begin, std::size_t end, std::uint8_t* out) {
    std::uint32_t cost = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const int predictor = paethPredictor(left(row, i, bpp), above[i], left(above, i, bpp));
        out[i] = static_cast<std::uint8_t>(row[i] - predictor);
        cost += absSigned(out[i]);
    }
    return cost;
}

#if defined(__SSE2__)

// Unaligned access is needed because the kernels start one pixel into the row, at whatever address
// that gives.
__m128i load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
void store(std::uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Adds the sum of |signed byte| of v to the two 64-bit lanes of sum.
__m128i addCost(__m128i sum, __m128i v) {
    // The unsigned minimum of v and -v is the magnitude of the signed byte: 0xFE gives min(254, 2)
    // = 2, and 0x80 stays 128, as in absSigned.
    const __m128i magnitude = _mm_min_epu8(v, _mm_sub_epi8(_mm_setzero_si128(), v));
    return _mm_add_epi64(sum, _mm_sad_epu8(magnitude, _mm_setzero_si128()));
}

std::uint32_t total(__m128i sum) {
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum) +
                                      _mm_cvtsi128_si32(_mm_srli_si128(sum, 8)));
}

// Paeth on 8 pixels' bytes widened to 16 bits.
__m128i paeth16(__m128i a, __m128i b, __m128i c) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
    const __m128i sum = _mm_add_epi16(bc, ac);
    // The maximum of x and -x is the absolute value. The inputs are 0 to 255, so the differences
    // stay within 510 either way and cannot overflow 16 bits.
    const __m128i pa = _mm_max_epi16(bc, _mm_sub_epi16(zero, bc));
    const __m128i pb = _mm_max_epi16(ac, _mm_sub_epi16(zero, ac));
    const __m128i pc = _mm_max_epi16(sum, _mm_sub_epi16(zero, sum));
    const __m128i takeC = _mm_cmpgt_epi16(pb, pc);  // b unless pb > pc
    const __m128i bOrC = _mm_or_si128(_mm_and_si128(takeC, c), _mm_andnot_si128(takeC, b));
    // The exact negation of paethPredictor's test for a, so ties resolve as they do in the plain
    // loop.
    const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    return _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
}

std::uint32_t subFast(const std::uint8_t* row, int bpp, std::size_t stride, std::uint8_t* out) {
    // The first pixel goes through the plain loop because a load at i - bpp would start before the
    // row. With bpp 4 and stride 40, the vector loop then covers bytes 4 to 35 and the plain loop
    // the last 4.
    std::uint32_t cost = subPlain(row, bpp, 0, static_cast<std::size_t>(bpp), out);
    __m128i sum = _mm_setzero_si128();
    std::size_t i = static_cast<std::size_t>(bpp);
    for (; i + 16 <= stride; i += 16) {
        const __m128i v = _mm_sub_epi8(load(row + i), load(row + i - bpp));
        store(out + i, v);
        sum = addCost(sum, v);
    }
    return cost + total(sum) + subPlain(row, bpp, i, stride, out);
}

std::uint32_t upFast(const std::uint8_t* row, const std::uint8_t* above, std::size_t stride,
                     std::uint8_t* out) {
    __m128i sum = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= stride; i += 16) {
        const __m128i v = _mm_sub_epi8(load(row + i), load(above + i));
        store(out + i, v);
        sum = addCost(sum, v);
    }
    return total(sum) + upPlain(row, above, i, stride, out);
}

std::uint32_t paethFast(const std::uint8_t* row, const std::uint8_t* above, int bpp,
                        std::size_t stride, std::uint8_t* out) {
    std::uint32_t cost = paethPlain(row, above, bpp, 0, static_cast<std::size_t>(bpp), out);
    const __m128i zero = _mm_setzero_si128();
    __m128i sum = zero;
    std::size_t i = static_cast<std::size_t>(bpp);
    for (; i + 16 <= stride; i += 16) {
        const __m128i a = load(row + i - bpp), b = load(above + i), c = load(above + i - bpp);
        const __m128i lo = paeth16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero),
                                   _mm_unpacklo_epi8(c, zero));
        const __m128i hi = paeth16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                                   _mm_unpackhi_epi8(c, zero));
        // Each predictor is one of the input bytes, so the saturating pack changes no value and
        // only restores the byte order.
        const __m128i v = _mm_sub_epi8(load(row + i), _mm_packus_epi16(lo, hi));
        store(out + i, v);
        sum = addCost(sum, v);
    }
    return cost + total(sum) + paethPlain(row, above, bpp, i, stride, out);
}

#else

std::uint32_t subFast(const std::uint8_t* row, int bpp, std::size_t stride, std::uint8_t* out) {
    return subPlain(row, bpp, 0, stride, out);
}
std::uint32_t upFast(const std::uint8_t* row, const std::uint8_t* above, std::size_t stride,
                     std::uint8_t* out) {
    return upPlain(row, above, 0, stride, out);
}
std::uint32_t paethFast(const std::uint8_t* row, const std::uint8_t* above, int bpp,
                        std::size_t stride, std::uint8_t* out) {
    return paethPlain(row, above, bpp, 0, stride, out);
}

#endif

}  // namespace

// out takes stride + 1 bytes. When above is not null, scratch must hold 2 * stride bytes, Up's
// result first and Sub's after it; a null above marks the first row and leaves scratch untouched.
void filterRow(const std::uint8_t* row, const std::uint8_t* above, std::size_t stride, int bpp,
               std::uint8_t* out, std::uint8_t* scratch) {
    // The kernels filter the first bpp bytes unconditionally, so a row shorter than a pixel would
    // be overrun without this clamp.
    if (static_cast<std::size_t>(bpp) > stride) bpp = static_cast<int>(stride);
    if (!above) {  // Up and Paeth reduce to None and Sub on the first row
        out[0] = kSub;
        subFast(row, bpp, stride, out + 1);
        return;
    }
    std::uint8_t* up = scratch;
    std::uint8_t* sub = scratch + stride;
    // Paeth is written straight into out, so it costs no copy when it wins; the other two
    // overwrite it only when they are chosen.
    const std::uint32_t paethCost = paethFast(row, above, bpp, stride, out + 1);
    const std::uint32_t upCost = upFast(row, above, stride, up);
    const std::uint32_t subCost = subFast(row, bpp, stride, sub);
    out[0] = kPaeth;
    // Paeth keeps every tie, and Up beats Sub on equal cost: costs of 90, 80 and 80 for Paeth, Up
    // and Sub select Up.
    if (upCost < paethCost && upCost <= subCost) {
        out[0] = kUp;
        std::memcpy(out + 1, up, stride);
    } else if (subCost < paethCost) {
        out[0] = kSub;
        std::memcpy(out + 1, sub, stride);
    }
}

}  // namespace pl
