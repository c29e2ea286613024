// Row filters against a plain reference: every row comes back exactly when unfiltered, and the
// chosen filter is the cheapest by the sum of absolute signed bytes. Widths cover the vector
// loop, its tail and rows shorter than one vector.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/image/internal/png_filter.h"

namespace pl {
namespace {

// Ties go to a, then b, then c, the order PNG decoders use; another order would rebuild different
// bytes. For a = 10, b = 20, c = 12, p is 18, the distances are 8, 2 and 6, and b is chosen. The
// arithmetic is in int because p can fall below 0 or pass 255.
int paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// The reference filter of type `type` for byte i.
int predictor(int type, const std::vector<std::uint8_t>& row, const std::vector<std::uint8_t>& up,
              std::size_t i, int bpp) {
    // The first `bpp` bytes have no pixel to their left, so a and c count as 0 there.
    const int a = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0;
    const int b = up[i];
    const int c = i >= static_cast<std::size_t>(bpp) ? up[i - bpp] : 0;
    switch (type) {
        case 1:
            return a;
        case 2:
            return b;
        case 4:
            return paeth(a, b, c);
        default:
            return 0;
    }
}

std::uint32_t referenceCost(int type, const std::vector<std::uint8_t>& row,
                            const std::vector<std::uint8_t>& up, int bpp) {
    std::uint32_t cost = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // The difference is taken modulo 256 and read as signed: a residual byte of 250 counts as
        // -6 and costs 6, not 250.
        const auto v = static_cast<std::int8_t>(row[i] - predictor(type, row, up, i, bpp));
        cost += static_cast<std::uint32_t>(std::abs(v));
    }
    return cost;
}

TEST(FilterRow, UnfiltersExactlyAndPicksTheCheapestFilter) {
    std::uint32_t s = 12345;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return s >> 24;
    };
    std::set<int> chosen;
    for (int bpp : {3, 4}) {
        // The stride runs from 3 bytes (one RGB pixel) to 1028 (257 RGBA pixels).
        for (std::size_t pixels : {1u, 2u, 5u, 6u, 11u, 16u, 33u, 257u}) {
            for (int kind = 0; kind < 4; ++kind) {
                const std::size_t stride = pixels * bpp;
                std::vector<std::uint8_t> up(stride), row(stride);
                for (std::size_t i = 0; i < stride; ++i) {
                    up[i] = static_cast<std::uint8_t>(kind == 0 ? next() : i * 3 + next() % 4);
                    row[i] = static_cast<std::uint8_t>(
                        kind == 1   ? up[i] + next() % 3     // like the row above
                        : kind == 2 ? i * 2 + next() % 2     // a horizontal ramp
                        : kind == 3 ? up[i] + (i / bpp) % 7  // both
                                    : next());               // noise
                }
                // The output needs one byte more than the row for the filter type in front; the
                // scratch space is twice the row.
                std::vector<std::uint8_t> out(stride + 1), scratch(2 * stride);
                filterRow(row.data(), up.data(), stride, bpp, out.data(), scratch.data());
                const int type = out[0];
                // `predictor` returns 0 for other types, so going on with one would only give
                // misleading mismatches.
                ASSERT_TRUE(type == 1 || type == 2 || type == 4) << "type " << type;
                chosen.insert(type);

                std::vector<std::uint8_t> back(stride);
                // Bytes are rebuilt from left to right as a decoder does it: the left neighbour
                // comes from `back`, already restored, and not from the original row.
                for (std::size_t i = 0; i < stride; ++i) {
                    back[i] =
                        static_cast<std::uint8_t>(out[i + 1] + predictor(type, back, up, i, bpp));
                }
                ASSERT_EQ(back, row) << "bpp " << bpp << " pixels " << pixels << " kind " << kind;

                const std::uint32_t best =
                    std::min({referenceCost(1, row, up, bpp), referenceCost(2, row, up, bpp),
                              referenceCost(4, row, up, bpp)});
                // Costs are compared, not types, so when two filters tie for the lowest sum either
                // choice passes.
                EXPECT_EQ(referenceCost(type, row, up, bpp), best)
                    << "bpp " << bpp << " pixels " << pixels << " kind " << kind;
            }
        }
    }
    // Without this check, a filter that never won would go untested while the loop still passed.
    EXPECT_EQ(chosen, (std::set<int>{1, 2, 4})) << "some filter was never chosen";
}

TEST(FilterRow, FirstRowUsesSub) {
    const std::vector<std::uint8_t> row = {10, 20, 30, 15, 25, 35, 0, 0, 0};
    std::vector<std::uint8_t> out(row.size() + 1), scratch(2 * row.size());
    // The first row of a picture has no row above, which is passed as null.
    filterRow(row.data(), nullptr, row.size(), 3, out.data(), scratch.data());
    // After the type byte the first pixel stays as it is. Then 15 - 10 = 5, and 0 - 15 = -15 is
    // stored as 241.
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 10, 20, 30, 5, 5, 5, 241, 231, 221}));
}

}  // namespace
}  // namespace pl
