#include "platform/image/internal/jpeg_tables.h"

#include <cstddef>

namespace pl {
namespace {

constexpr std::uint8_t kDht = 0xC4;
constexpr std::uint8_t kSos = 0xDA;
constexpr std::uint8_t kEoi = 0xD9;

// Markers without a length: SOI, EOI, TEM and the restart markers.
bool standsAlone(std::uint8_t marker) {
    return marker == 0xD8 || marker == kEoi || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The tables of one DHT segment's payload: each is a class/slot byte, sixteen counts, then as
// many symbols as the counts add up to.
bool dhtFits(std::span<const std::uint8_t> payload) {
    std::size_t at = 0;
    while (at < payload.size()) {
        if (payload.size() - at < 17) return false;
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

bool jpegHuffmanTablesFit(std::span<const std::uint8_t> bytes) {
    std::size_t at = 2;  // past SOI
    while (at + 1 < bytes.size()) {
        if (bytes[at] != 0xFF) return true;  // not a marker stream: the decoder refuses it
        std::uint8_t marker = bytes[at + 1];
        ++at;
        while (marker == 0xFF && at + 1 < bytes.size())
            marker = bytes[++at];  // fill bytes
        ++at;
        if (marker == kEoi) return true;
        if (standsAlone(marker)) continue;
        if (at + 2 > bytes.size()) return true;
        const std::size_t length = std::size_t{bytes[at]} << 8 | bytes[at + 1];
        if (length < 2) return true;
        if (length > bytes.size() - at) return marker != kDht;
        if (marker == kDht && !dhtFits(bytes.subspan(at + 2, length - 2))) return false;
        at += length;
        if (marker == kSos) at = skipEntropyData(bytes, at);
    }
    return true;
}

}  // namespace pl
