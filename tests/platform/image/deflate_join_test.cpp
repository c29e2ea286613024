// Joining libdeflate streams: the walker finds the exact end of every stream libdeflate makes,
// joined pieces inflate to the concatenation, and bad streams are refused.

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <memory>
#include <numeric>

#include "platform/image/internal/deflate_join.h"

namespace pl {
namespace {

// The buffer starts at libdeflate's worst-case bound, so compression cannot run out of room, and
// is then cut to the returned length. The vector's size is therefore the exact stream length,
// which the scan test compares against.
std::vector<std::uint8_t> deflate(const std::vector<std::uint8_t>& data, int level) {
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> c(
        libdeflate_alloc_compressor(level), libdeflate_free_compressor);
    std::vector<std::uint8_t> out(libdeflate_deflate_compress_bound(c.get(), data.size()));
    out.resize(
        libdeflate_deflate_compress(c.get(), data.data(), data.size(), out.data(), out.size()));
    return out;
}

// The decoder stops at the first block marked final and still reports success, so the count it
// produced must also equal `size`. A joined stream whose early piece kept its final mark would
// come out short and clear `ok`.
std::vector<std::uint8_t> inflate(const std::vector<std::uint8_t>& stream, std::size_t size,
                                  bool* ok) {
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::vector<std::uint8_t> out(size);
    std::size_t actual = 0;
    *ok = libdeflate_deflate_decompress(d.get(), stream.data(), stream.size(), out.data(),
                                        out.size(), &actual) == LIBDEFLATE_SUCCESS &&
          actual == size;
    return out;
}

// Pieces of several kinds: text-like, runs, noise (stored blocks), empty, a single byte.
std::vector<std::uint8_t> piece(int kind, std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> out(size);
    std::uint32_t s = seed;
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps, so a seed gives the same bytes on each run. The cases below
        // use the upper bits because the low bits of such a generator repeat quickly.
        s = s * 1103515245u + 12345u;
        switch (kind % 4) {
            case 0:
                // The literal has 20 characters before its terminator, so the index stays within 0
                // to 19.
                out[i] = static_cast<std::uint8_t>("the quick brown fox "[(s >> 16) % 20]);
                break;
            case 1:
                // Runs of 1000 equal bytes; the value wraps from 255 to 0 at byte 256000, which
                // only the 400000-byte piece reaches.
                out[i] = static_cast<std::uint8_t>(i / 1000);
                break;
            case 2:
                out[i] = static_cast<std::uint8_t>(s >> 16);
                break;
            default:
                out[i] = static_cast<std::uint8_t>((i * 7) ^ (s >> 28));
                break;
        }
    }
    return out;
}

TEST(ScanDeflate, FindsTheLastByteOfEveryStream) {
    for (int level : {1, 2, 6, 12}) {
        for (int kind = 0; kind < 4; ++kind) {
            for (std::size_t size : {0u, 1u, 100u, 70000u, 400000u}) {
                const auto stream = deflate(piece(kind, size, 11), level);
                const auto end = scanDeflate(stream);
                ASSERT_TRUE(end) << "level " << level << " kind " << kind << " size " << size;
                // Rounding up to whole bytes must give the stream's size: an end at bit 17 means
                // (17 + 7) / 8 = 3 bytes.
                EXPECT_EQ((end->endBit + 7) / 8, stream.size());
                EXPECT_LT(end->finalBlockBit, end->endBit);
                // Deflate fills bytes from the lowest bit, so position 10 is bit 2 of byte 1. That
                // bit must be the set final-block flag.
                EXPECT_TRUE(stream[end->finalBlockBit / 8] >> (end->finalBlockBit % 8) & 1);
            }
        }
    }
}

TEST(MakeJoinable, JoinedPiecesInflateToTheConcatenation) {
    int tightEnds = 0, looseEnds = 0;  // pieces whose last byte had < 3 or >= 3 free bits
    for (std::uint32_t round = 0; round < 40; ++round) {
        std::vector<std::uint8_t> whole, joined;
        const int pieces = 1 + static_cast<int>(round % 5);
        for (int p = 0; p < pieces; ++p) {
            // The extra byte keeps the first piece from being empty: round 0 would otherwise start
            // with size 0.
            const std::size_t size = (round * 7919u + p * 104729u) % 90000u + (p == 0 ? 1 : 0);
            const auto data = piece(static_cast<int>(round) + p, size, round * 31 + p);
            whole.insert(whole.end(), data.begin(), data.end());
            auto stream = deflate(data, 1 + static_cast<int>((round + p) % 12));
            // The last piece keeps its final block, which ends the joined stream. The earlier ones
            // must be made joinable, or inflating would stop after the first.
            if (p + 1 < pieces) {
                const auto end = scanDeflate(stream);
                ASSERT_TRUE(end);
                ((8 - end->endBit % 8) % 8 < 3 ? tightEnds : looseEnds)++;
                ASSERT_TRUE(makeJoinable(stream));
            }
            joined.insert(joined.end(), stream.begin(), stream.end());
        }
        bool ok = false;
        const auto inflated = inflate(joined, whole.size(), &ok);
        ASSERT_TRUE(ok) << "round " << round;
        EXPECT_TRUE(inflated == whole) << "round " << round;
    }
    // A Deflate block header takes three bits. An end at bit 6 of a byte leaves two free, an end
    // at bit 5 leaves three, and the rounds must meet both cases.
    EXPECT_GT(tightEnds, 0) << "the spill-over case was never exercised";
    EXPECT_GT(looseEnds, 0);
}

TEST(ScanDeflate, RefusesBrokenStreams) {
    const auto good = deflate(piece(0, 50000, 3), 6);
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    const std::vector<std::uint8_t> reservedType = {0x07, 0x00};  // final block of type 3
    const std::vector<std::uint8_t> badStored = {0x01, 0x05, 0x00, 0x00, 0x00};  // NLEN wrong
    // The length 5 and its complement 0xFFFA agree, but only two of the five bytes follow.
    const std::vector<std::uint8_t> shortStored = {0x01, 0x05, 0x00, 0xFA, 0xFF, 'a', 'b'};
    // A well-formed empty stored block without the final flag, after which the data runs out.
    const std::vector<std::uint8_t> nonFinalOnly = {0x00, 0x00, 0x00, 0xFF, 0xFF};
    for (const auto& bad : {truncated, reservedType, badStored, shortStored, nonFinalOnly,
                            std::vector<std::uint8_t>{}}) {
        EXPECT_FALSE(scanDeflate(bad));
        auto copy = bad;
        EXPECT_FALSE(makeJoinable(copy));
        EXPECT_TRUE(copy == bad) << "a refused stream was changed";
    }
}

TEST(Adler32Combine, EqualsTheChecksumOfTheWhole) {
    const auto data = piece(2, 300000, 5);
    const std::uint32_t whole = libdeflate_adler32(1, data.data(), data.size());
    // Adler-32 works modulo 65521, so the cuts sit at and just below that value. Cuts at 0 and at
    // the full size leave one side empty, with checksum 1.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{65520}, std::size_t{65521},
                            std::size_t{200001}, data.size()}) {
        const std::uint32_t a = libdeflate_adler32(1, data.data(), cut);
        // The second part starts from 1 again, as if it stood alone; combining needs its length to
        // undo that.
        const std::uint32_t b = libdeflate_adler32(1, data.data() + cut, data.size() - cut);
        EXPECT_EQ(adler32Combine(a, b, data.size() - cut), whole) << "cut at " << cut;
    }
}

}  // namespace
}  // namespace pl
