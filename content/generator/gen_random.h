#pragma once
// The generator's own deterministic numbers: a small seeded generator and a text hash. The
// generator never draws from the engine's random stream, so building a creature does not change
// what the game rolls afterwards, and the same seed gives the same creatures, clips and sounds.

#include <cstdint>
#include <string_view>

namespace pellora::gen {

// 64-bit FNV-1a of `text`, continued from `h`.
constexpr std::uint64_t hashText(std::string_view text, std::uint64_t h = 14695981039346656037ull) {
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// SplitMix64: tiny, fast and well mixed; good enough for shapes and noise.
class GenRandom {
  public:
    explicit GenRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24); }
    // Uniform in [lo, hi].
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // Uniform in [-1, 1].
    float signedUnit() { return unit() * 2.0f - 1.0f; }
    // An integer in [0, n) (0 when n <= 0).
    int below(int n) {
        return n > 0 ? static_cast<int>(next() % static_cast<std::uint64_t>(n)) : 0;
    }

  private:
    std::uint64_t state_;
};

// A well-mixed value of a few integers (cell coordinates and a seed), for noise without state.
constexpr std::uint64_t mixInts(std::int64_t a, std::int64_t b, std::int64_t c,
                                std::uint64_t seed) {
    std::uint64_t h = seed ^ 0x51ed270b27a0f6d5ull;
    for (std::int64_t v : {a, b, c}) {
        h ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    }
    return h;
}

}  // namespace pellora::gen
