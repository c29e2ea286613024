#include "platform/image/internal/deflate_join.h"

#include <array>
#include <cstring>

namespace pl {
namespace {

constexpr int kMaxCodeBits = 15;

// Reads bits least significant first, as deflate packs them, through a 64-bit buffer so that
// the table lookups of the walk do not wait on a memory load each. Reading past the end yields
// zero bits and marks the reader as overrun.
class BitReader {
  public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The next n (<= 32) bits without consuming them.
    std::uint32_t peek(int n) {
        if (count_ < n) refill();
        return static_cast<std::uint32_t>(buffer_ & ((std::uint64_t{1} << n) - 1));
    }
    void skip(int n) {
        if (count_ < n) refill();
        buffer_ >>= n;
        count_ -= n;
    }
    std::uint32_t take(int n) {
        const std::uint32_t v = peek(n);
        skip(n);
        return v;
    }
    void alignToByte() { skip(static_cast<int>((8 - position() % 8) % 8)); }
    std::size_t position() const { return next_ * 8 - static_cast<std::size_t>(count_); }
    // Moves to a bit position (forward, past whole stored blocks).
    void seek(std::size_t bit) {
        next_ = bit / 8;
        buffer_ = 0;
        count_ = 0;
        skip(static_cast<int>(bit % 8));
    }
    bool overrun() const { return position() > bytes_.size() * 8; }

  private:
    void refill() {
        const int room = (63 - count_) >> 3;  // whole bytes that fit
        if (next_ + 8 <= bytes_.size()) {
            std::uint64_t word;
            std::memcpy(&word, bytes_.data() + next_, 8);  // little-endian host
            buffer_ |= word << count_;
            next_ += static_cast<std::size_t>(room);
            count_ += room * 8;
            // Bits of `word` beyond the ones counted are cleared so later ORs stay exact.
            buffer_ &= count_ == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count_) - 1;
            return;
        }
        for (int i = 0; i < room; ++i, ++next_, count_ += 8) {
            const std::uint64_t byte = next_ < bytes_.size() ? bytes_[next_] : 0;
            buffer_ |= byte << count_;
        }
    }

    std::span<const std::uint8_t> bytes_;
    std::uint64_t buffer_ = 0;
    int count_ = 0;         // valid bits in buffer_
    std::size_t next_ = 0;  // next byte to load
};

// Extra bits after length symbols 257..285 and distance symbols 0..29.
int lengthExtraBits(int symbol) {
    if (symbol < 265 || symbol >= 285) return 0;
    return (symbol - 261) / 4;
}
int distanceExtraBits(int symbol) {
    return symbol < 4 || symbol > 29 ? 0 : symbol / 2 - 1;
}

// Which alphabet a code is for: the walk never needs the values of extra bits after length
// and distance codes, only their count, so those are skipped together with the code.
enum class Alphabet { kCodeLengths, kLiteralLength, kDistance };

// A canonical Huffman code as one flat table indexed by the next `bits` input bits. Entry
// layout: code length in bits 0-3, code length plus extra bits in bits 4-8, symbol from bit 9;
// 0 where no code lands.
class Decoder {
  public:
    bool build(const std::uint8_t* lengths, int count, Alphabet alphabet) {
        int lengthCount[kMaxCodeBits + 1] = {};
        bits_ = 0;
        for (int s = 0; s < count; ++s) {
            ++lengthCount[lengths[s]];
            if (lengths[s] > bits_) bits_ = lengths[s];
        }
        if (bits_ == 0) return true;  // no codes at all: any lookup fails
        lengthCount[0] = 0;
        int next[kMaxCodeBits + 2] = {};
        int code = 0;
        for (int len = 1; len <= kMaxCodeBits; ++len) {
            code = (code + lengthCount[len - 1]) << 1;
            next[len] = code;
        }
        // Codes up to kTableBits long are looked up in one step; the rare longer ones are
        // decoded bit by bit from the sorted symbols (kept for all codes).
        tableBits_ = bits_ < kTableBits ? bits_ : kTableBits;
        const std::size_t size = std::size_t{1} << tableBits_;
        table_.assign(size, 0);
        std::copy(lengthCount, lengthCount + kMaxCodeBits + 1, lengthCount_);
        int offset[kMaxCodeBits + 2] = {};
        for (int len = 1; len <= kMaxCodeBits; ++len) {
            offset[len + 1] = offset[len] + lengthCount[len];
        }
        sorted_.resize(static_cast<std::size_t>(offset[kMaxCodeBits + 1]));
        for (int s = 0; s < count; ++s) {
            const int len = lengths[s];
            if (len == 0) continue;
            const int c = next[len]++;
            if (c >= (1 << len)) return false;  // over-subscribed code
            sorted_[static_cast<std::size_t>(offset[len]++)] = entryFor(s, len, alphabet);
            if (len > tableBits_) continue;
            int reversed = 0;
            for (int i = 0; i < len; ++i)
                reversed |= ((c >> i) & 1) << (len - 1 - i);
            const std::uint32_t entry = entryFor(s, len, alphabet);
            for (std::size_t i = static_cast<std::size_t>(reversed); i < size; i += 1u << len) {
                table_[i] = entry;
            }
        }
        return true;
    }

    // The next symbol, consuming its code only; -1 when the input holds no valid code.
    int decode(BitReader& in) const {
        const std::uint32_t entry = lookup(in);
        if (entry == 0) return -1;
        in.skip(static_cast<int>(entry & 15));
        return static_cast<int>(entry >> 9);
    }

    // The next symbol, consuming its code and the extra bits that follow it.
    int decodeWithExtra(BitReader& in) const {
        const std::uint32_t entry = lookup(in);
        if (entry == 0) return -1;
        in.skip(static_cast<int>(entry >> 4 & 31));
        return static_cast<int>(entry >> 9);
    }

    // Prepares skipToNonLiteral for a literal/length code: a small table that, for every
    // value of the next kRunBits input bits, tells how many bits the literal codes wholly
    // inside them take (entry kRun | bits), or else the single entry there as in table_.
    void buildLiteralRuns() {
        runBits_ = bits_ < kRunBits ? bits_ : kRunBits;
        runs_.assign(std::size_t{1} << runBits_, 0);
        for (std::uint32_t v = 0; v < runs_.size(); ++v) {
            int used = 0;
            std::uint32_t first = 0;
            for (;;) {
                const std::uint32_t entry = entryOfBits(v >> used);
                const int len = static_cast<int>(entry & 15);
                if (entry == 0 || len > runBits_ - used) break;
                if (used == 0) first = entry;
                if ((entry >> 9) >= 256) break;
                used += len;
            }
            runs_[v] = used > 0 ? kRun | static_cast<std::uint32_t>(used) : first;
        }
    }

    // The entry of the code at the start of `bits` (zero bits beyond them), 0 when none.
    std::uint32_t entryOfBits(std::uint32_t bits) const {
        const std::uint32_t entry = table_[bits & ((1u << tableBits_) - 1)];
        if (entry != 0 || bits_ <= tableBits_) return entry;
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= bits_; ++len) {
            code |= static_cast<int>(bits >> (len - 1) & 1);
            const int count = lengthCount_[len];
            if (code - first < count) {
                return sorted_[static_cast<std::size_t>(index + code - first)];
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return 0;
    }

    // Skips literals and returns the next length (its extra bits skipped too) or end-of-block
    // symbol; -1 on bad input.
    int skipToNonLiteral(BitReader& in) const {
        if (bits_ == 0) return -1;
        for (;;) {
            const std::uint32_t entry = runs_[in.peek(runBits_)];
            if (entry & kRun) {
                in.skip(static_cast<int>(entry & 0xFF));
                if (in.overrun()) return -1;
                continue;
            }
            if (entry != 0) {
                in.skip(static_cast<int>(entry >> 4 & 31));
                return static_cast<int>(entry >> 9);
            }
            const int symbol = decodeWithExtra(in);  // a code longer than the run table covers
            if (symbol < 256) {
                if (symbol < 0 || in.overrun()) return -1;
                continue;
            }
            return symbol;
        }
    }

  private:
    static std::uint32_t entryFor(int symbol, int len, Alphabet alphabet) {
        const int extra = alphabet == Alphabet::kLiteralLength ? lengthExtraBits(symbol)
                          : alphabet == Alphabet::kDistance    ? distanceExtraBits(symbol)
                                                               : 0;
        return static_cast<std::uint32_t>(symbol) << 9 |
               static_cast<std::uint32_t>(len + extra) << 4 | static_cast<std::uint32_t>(len);
    }

    // The entry of the next code without consuming it; 0 when there is none.
    std::uint32_t lookup(BitReader& in) const {
        return bits_ == 0 ? 0 : entryOfBits(in.peek(bits_));
    }

    static constexpr int kTableBits = 10;
    static constexpr int kRunBits = 12;
    static constexpr std::uint32_t kRun = 0x80000000u;
    std::vector<std::uint32_t> table_;
    std::vector<std::uint32_t> runs_;
    std::vector<std::uint32_t> sorted_;  // entries in canonical code order
    int lengthCount_[kMaxCodeBits + 1] = {};
    int bits_ = 0;
    int tableBits_ = 0;
    int runBits_ = 0;
};

bool skipCompressedData(BitReader& in, const Decoder& litlen, const Decoder& dist) {
    for (;;) {
        const int symbol = litlen.skipToNonLiteral(in);
        if (symbol < 256 || symbol > 285 || in.overrun()) return false;
        if (symbol == 256) return true;
        const int d = dist.decodeWithExtra(in);
        if (d < 0 || d > 29 || in.overrun()) return false;
    }
}

bool readDynamicCodes(BitReader& in, Decoder& litlen, Decoder& dist) {
    const int hlit = static_cast<int>(in.take(5)) + 257;
    const int hdist = static_cast<int>(in.take(5)) + 1;
    const int hclen = static_cast<int>(in.take(4)) + 4;
    if (hlit > 286 || hdist > 30) return false;
    static constexpr int kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                       11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::uint8_t codeLengths[19] = {};
    for (int i = 0; i < hclen; ++i)
        codeLengths[kOrder[i]] = static_cast<std::uint8_t>(in.take(3));
    Decoder lengthDecoder;
    if (!lengthDecoder.build(codeLengths, 19, Alphabet::kCodeLengths)) return false;

    std::array<std::uint8_t, 286 + 30> lengths{};
    int n = 0;
    while (n < hlit + hdist) {
        const int symbol = lengthDecoder.decode(in);
        if (symbol < 0 || in.overrun()) return false;
        if (symbol < 16) {
            lengths[n++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        int repeat = 0;
        std::uint8_t value = 0;
        if (symbol == 16) {
            if (n == 0) return false;
            value = lengths[n - 1];
            repeat = 3 + static_cast<int>(in.take(2));
        } else if (symbol == 17) {
            repeat = 3 + static_cast<int>(in.take(3));
        } else {
            repeat = 11 + static_cast<int>(in.take(7));
        }
        if (n + repeat > hlit + hdist) return false;
        for (int i = 0; i < repeat; ++i)
            lengths[n++] = value;
    }
    if (lengths[256] == 0) return false;  // a block must be able to end
    if (!litlen.build(lengths.data(), hlit, Alphabet::kLiteralLength) ||
        !dist.build(lengths.data() + hlit, hdist, Alphabet::kDistance)) {
        return false;
    }
    litlen.buildLiteralRuns();
    return true;
}

void buildFixedCodes(Decoder& litlen, Decoder& dist) {
    std::uint8_t lengths[288];
    for (int i = 0; i < 144; ++i)
        lengths[i] = 8;
    for (int i = 144; i < 256; ++i)
        lengths[i] = 9;
    for (int i = 256; i < 280; ++i)
        lengths[i] = 7;
    for (int i = 280; i < 288; ++i)
        lengths[i] = 8;
    litlen.build(lengths, 288, Alphabet::kLiteralLength);
    litlen.buildLiteralRuns();
    std::uint8_t distLengths[30];
    for (auto& l : distLengths)
        l = 5;
    dist.build(distLengths, 30, Alphabet::kDistance);
}

}  // namespace

std::optional<DeflateEnd> scanDeflate(std::span<const std::uint8_t> stream) {
    BitReader in(stream);
    Decoder fixedLitlen, fixedDist, litlen, dist;
    bool fixedBuilt = false;
    for (;;) {
        const std::size_t header = in.position();
        const bool final = in.take(1) != 0;
        const std::uint32_t type = in.take(2);
        if (in.overrun()) return std::nullopt;
        if (type == 0) {
            in.alignToByte();
            const std::uint32_t len = in.take(16);
            const std::uint32_t nlen = in.take(16);
            if ((len ^ 0xFFFFu) != nlen) return std::nullopt;
            in.seek(in.position() + std::size_t{len} * 8);
        } else if (type == 1) {
            if (!fixedBuilt) {
                buildFixedCodes(fixedLitlen, fixedDist);
                fixedBuilt = true;
            }
            if (!skipCompressedData(in, fixedLitlen, fixedDist)) return std::nullopt;
        } else if (type == 2) {
            if (!readDynamicCodes(in, litlen, dist)) return std::nullopt;
            if (!skipCompressedData(in, litlen, dist)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (in.overrun()) return std::nullopt;
        if (final) return DeflateEnd{header, in.position()};
    }
}

bool makeJoinable(std::vector<std::uint8_t>& stream) {
    const auto end = scanDeflate(stream);
    if (!end) return false;
    stream.resize((end->endBit + 7) / 8);  // drops anything after the final block
    stream[end->finalBlockBit / 8] &= static_cast<std::uint8_t>(~(1u << (end->finalBlockBit % 8)));
    // An empty stored block: 3 header bits (not final, type 0), zero bits up to the byte
    // boundary, then LEN 0x0000 and NLEN 0xFFFF. The padding after the old final block is
    // already zero; if fewer than 3 of its bits are free the header spills into one more byte.
    const std::size_t freeBits = (8 - end->endBit % 8) % 8;
    if (freeBits < 3) stream.push_back(0x00);
    for (std::uint8_t b : {0x00, 0x00, 0xFF, 0xFF})
        stream.push_back(b);
    return true;
}

std::uint32_t adler32Combine(std::uint32_t adlerA, std::uint32_t adlerB, std::size_t lengthB) {
    // adler = s1 | s2 << 16 with s1 = 1 + sum of bytes and s2 = sum of the running s1, mod 65521.
    // Appending B adds (s1B - 1) to s1 and, to s2, lengthB * (s1A - 1) + s2B.
    constexpr std::uint64_t kMod = 65521;
    const std::uint64_t s1A = adlerA & 0xFFFF, s2A = adlerA >> 16;
    const std::uint64_t s1B = adlerB & 0xFFFF, s2B = adlerB >> 16;
    const std::uint64_t n = lengthB % kMod;
    const std::uint64_t s1 = (s1A + s1B + kMod - 1) % kMod;
    const std::uint64_t s2 = (s2A + s2B + n * ((s1A + kMod - 1) % kMod)) % kMod;
    return static_cast<std::uint32_t>(s1 | (s2 << 16));
}

}  // namespace pl
