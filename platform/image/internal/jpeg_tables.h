#pragma once
// A look at a JPEG's Huffman tables before stb decodes it. stb's decoder builds each table into
// a fixed 257-entry array from the sixteen code counts the file gives, without checking that
// they add up to at most 256, so a hostile picture writes past the array; and a scan that names
// a table no DHT segment defined makes it decode with a table of uninitialised memory.

#include <cstdint>
#include <span>

namespace pl {

// What is wrong with the JPEG's Huffman tables, or null when nothing is: every DHT segment must
// lie inside the bytes with at most 256 codes per table, and every scan may only use tables
// defined before it. Segments after the first scan are checked too (progressive pictures define
// tables between scans), and stray bytes between segments are stepped over as stb does.
const char* jpegHuffmanProblem(std::span<const std::uint8_t> bytes);

}  // namespace pl
