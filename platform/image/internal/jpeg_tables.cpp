#include "platform/image/internal/jpeg_tables.h"

#include <cstddef>

namespace pl {
namespace {

constexpr std::uint8_t kDht = 0xC4;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kEoi = 0xD9;
constexpr std::uint8_t kProgressiveFrame = 0xC2;

// Markers without a length: SOI, EOI, TEM and the restart markers.
bool standsAlone(std::uint8_t marker) {
    return marker == 0xD8 || marker == kEoi || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

constexpr const char* kDoesNotFit = "a Huffman table does not fit";
constexpr const char* kUndefined = "a scan uses a Huffman table never defined";

// Which of the eight tables (DC and AC, four slots each) are defined so far: bit class*4+slot.
using TableSet = unsigned;

bool defines(TableSet set, unsigned tableClass, unsigned slot) {
    return tableClass < 2 && slot < 4 && (set >> (tableClass * 4 + slot) & 1u);
}

// The tables of one DHT segment's payload: each is a class/slot byte, sixteen counts, then as
// many symbols as the counts add up to.
bool dhtFits(std::span<const std::uint8_t> payload, TableSet& defined) {
    std::size_t at = 0;
    while (at < payload.size()) {
        if (payload.size() - at < 17) return false;
        const unsigned tableClass = payload[at] >> 4, slot = payload[at] & 15u;
        if (tableClass < 2 && slot < 4) defined |= 1u << (tableClass * 4 + slot);
        std::size_t codes = 0;
        for (std::size_t i = 1; i <= 16; ++i)
            codes += payload[at + i];
        if (codes > 256) return false;
        at += 17;
        if (payload.size() - at < codes) return false;
        at += codes;
    }
    return true;
}

// A scan header: the component count, each component's id and DC/AC slots, then the spectral
// range and the approximation bits. A sequential picture's scans use both tables whatever the
// range says. In a progressive one a first DC pass decodes with the DC table, every pass that
// covers AC coefficients (refinement too) with the AC table; a DC refinement pass reads raw bits.
bool scanTablesDefined(std::span<const std::uint8_t> header, TableSet defined, bool progressive) {
    if (header.empty()) return true;
    const std::size_t components = header[0];
    if (header.size() < 1 + 2 * components + 3) return true;  // the decoder refuses it
    const std::uint8_t spectralStart = header[1 + 2 * components];
    const std::uint8_t approximationHigh = header[3 + 2 * components] >> 4;
    const bool readsDc = !progressive || (spectralStart == 0 && approximationHigh == 0);
    const bool readsAc = !progressive || header[2 + 2 * components] > 0;
    for (std::size_t c = 0; c < components; ++c) {
        const std::uint8_t slots = header[2 + 2 * c];
        if (readsDc && !defines(defined, 0, slots >> 4)) return false;
        if (readsAc && !defines(defined, 1, slots & 15u)) return false;
    }
    return true;
}

// After a scan's header comes entropy-coded data, in which 0xFF is followed by 0x00 (a stuffed
// byte) or a restart marker; the next other marker ends it.
std::size_t skipEntropyData(std::span<const std::uint8_t> bytes, std::size_t at) {
    while (at + 1 < bytes.size()) {
        if (bytes[at] == 0xFF) {
            const std::uint8_t next = bytes[at + 1];
            if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7)) return at;
        }
        ++at;
    }
    return bytes.size();
}

}  // namespace

const char* jpegHuffmanProblem(std::span<const std::uint8_t> bytes) {
    TableSet defined = 0;
    bool progressive = false;
    std::size_t at = 2;  // past SOI
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) {  // stb steps over stray bytes between segments, so do we
            ++at;
            continue;
        }
        std::uint8_t marker = bytes[at + 1];
        ++at;
        while (marker == 0xFF && at + 1 < bytes.size())
            marker = bytes[++at];  // fill bytes
        ++at;
        if (marker == kEoi) return nullptr;
        if (standsAlone(marker)) continue;
        if (at + 2 > bytes.size()) return nullptr;
        const std::size_t length = std::size_t{bytes[at]} << 8 | bytes[at + 1];
        if (length < 2) return nullptr;
        if (length > bytes.size() - at) return marker == kDht ? kDoesNotFit : nullptr;
        const auto payload = bytes.subspan(at + 2, length - 2);
        if (marker == kDht && !dhtFits(payload, defined)) return kDoesNotFit;
        if (marker == kProgressiveFrame) progressive = true;
        if (marker == kSos && !scanTablesDefined(payload, defined, progressive)) return kUndefined;
        at += length;
        if (marker == kSos) at = skipEntropyData(bytes, at);
    }
    return nullptr;
}

}  // namespace pl
