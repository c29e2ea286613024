#pragma once
// The colour of a creature's skin at a point: its primary colour with the catalogue's pattern
// (stripes, spots, belly, bands) laid out over the body's box, so the pattern runs on across
// parts (a stripe crosses the body and the fin beside it alike).

#include <cstdint>

#include "content/creature_catalogue.h"
#include "platform/math/vec.h"

namespace pellora::gen {

struct SkinPattern {
    CreatureColors colors;
    bool aquatic = false;
    pl::Vec3 centre;              // the body's box, creature space
    pl::Vec3 half{1, 1, 1};       // half its size
    pl::Vec3 bellyDir{0, -1, 0};  // where the belly faces: down, or forward for upright bodies
    pl::Vec3 axis{0, 0, 1};       // the body's long axis, tail to head: stripes run across it
    std::uint64_t seed = 0;

    // The skin colour at creature-space point `p` on a face with normal `n`.
    pl::Color at(pl::Vec3 p, pl::Vec3 n) const;
    // The colour stripes are drawn in (fish: the secondary colour; animals: the darker of the
    // secondary and accent colours, as tigers and zebras wear them).
    pl::Color stripeColor() const;
};

// Colour helpers.
pl::Color mixColor(pl::Color a, pl::Color b, float t);
pl::Color shadeColor(pl::Color c, float k);  // k > 1 lightens, < 1 darkens; alpha kept
float luminance(pl::Color c);

}  // namespace pellora::gen
