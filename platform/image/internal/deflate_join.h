#pragma once
// Joining independently compressed raw deflate streams into one. libdeflate compresses whole
// buffers only: every stream it makes ends with a block marked final, padded to a byte. To let
// the next piece follow, the final mark is cleared and an empty stored block is appended, which
// brings the bit stream back to a byte boundary (what zlib calls a sync flush). Finding the final
// block and its exact end takes a walk over the blocks, which is what scanDeflate does.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pl {

// Bit positions (counted from bit 0 of byte 0, least significant bit first) in a raw deflate
// stream: the header bit of the block marked final and the first bit after that block.
struct DeflateEnd {
    std::size_t finalBlockBit = 0;
    std::size_t endBit = 0;
};

// Walks the blocks of a raw deflate stream without producing output. Empty when the stream is
// malformed or ends before its final block does.
std::optional<DeflateEnd> scanDeflate(std::span<const std::uint8_t> stream);

// Turns a complete raw deflate stream into one that ends at a byte boundary without a final
// block, so that another stream can follow it. False (stream untouched) when it is malformed.
bool makeJoinable(std::vector<std::uint8_t>& stream);

// The Adler-32 of A followed by B, from adler(A), adler(B) and the length of B.
std::uint32_t adler32Combine(std::uint32_t adlerA, std::uint32_t adlerB, std::size_t lengthB);

}  // namespace pl
