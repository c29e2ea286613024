#pragma once
// A creature's model at rest as binary glTF 2.0 (.glb), for viewers outside the app: one node per
// part in the parts' tree under a root node named after the creature, one mesh per part with
// positions, normals and vertex colours, and two materials (skin, and the see-through glass).
//
//   std::vector<std::uint8_t> glb = gen::exportGlb(*factory.blueprint(0));
//
// glTF is right-handed and the app's space is left-handed (x right, y up, z forward): x is
// mirrored and every triangle's winding turned, so the model looks the same and still faces +z.
// The app draws vertex colours as display (sRGB) values; glTF's are linear, so they are
// converted.

#include <cstdint>
#include <vector>

#include "content/generator/creature_blueprint.h"

namespace pellora::gen {

std::vector<std::uint8_t> exportGlb(const CreatureBlueprint& blueprint);

}  // namespace pellora::gen
