#pragma once
// A material: how a mesh's surface is shaded. Colour properties are looked up by name; "_Color"
// is the main colour, multiplied with the vertex colours. Materials are shared between renderers
// through shared_ptr; MeshRenderer::material() gives an object its own copy first.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/vec.h"

namespace pl {

class Material {
  public:
    static constexpr std::string_view kMainColor = "_Color";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    explicit Material(std::string name = "Default");

    std::string name;
    float shininess = 0.25f;   // 0 matte .. 1 mirror-like highlight
    float specular = 0.15f;    // strength of the highlight, 0..1
    bool transparent = false;  // blended with straight alpha and drawn after opaque surfaces
    bool unlit = false;        // colour as is, no lighting (markers, effects)
    bool doubleSided = false;  // draw back faces too
    bool depthWrite = true;    // false for soft overlays that must not hide what is behind
    float rimLight = 0.0f;     // extra light on silhouettes, 0..1 (bubbles, glass)

    // The colour property `property`; white when it was never set.
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, Color c);
    bool hasProperty(std::string_view property) const;
    // The main colour "_Color".
    Color color() const { return getColor(kMainColor); }
    void setColor(Color c) { setColor(kMainColor, c); }
    // The emission "_EmissionColor" (black when unset): added after lighting.
    Color emission() const;
    void setEmission(Color c) { setColor(kEmissionColor, c); }

    // Changes on every edit; renderers may cache by it.
    std::uint64_t version() const { return version_; }

  private:
    std::vector<std::pair<std::string, Color>> colors_;
    std::uint64_t version_ = 1;
};

}  // namespace pl
