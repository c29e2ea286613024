#pragma once
// A look at a JPEG's Huffman tables before stb decodes it. stb's decoder builds each table into
// a fixed 257-entry array from the sixteen code counts the file gives, without checking that
// they add up to at most 256, so a hostile picture writes past the array.

#include <cstdint>
#include <span>

namespace pl {

// True when every DHT segment of the JPEG lies inside the bytes and each of its tables lists at
// most 256 codes. Segments after the first scan are checked too (progressive pictures define
// tables between scans). Bytes that are not a well-formed marker stream are left to the decoder.
bool jpegHuffmanTablesFit(std::span<const std::uint8_t> bytes);

}  // namespace pl
