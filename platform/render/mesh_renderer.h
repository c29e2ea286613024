#pragma once
// Draws a mesh on its object with a material. The component's enabled flag (and the object's
// activity) switch drawing. Materials follow the usual engine rule: sharedMaterial() is the
// material this renderer shares with others; material() makes a private copy on first use, so
// recolouring one object leaves the others that shared it unchanged.

#include <memory>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace pl {

class MeshRenderer : public ComponentOf<MeshRenderer> {
    PL_COMPONENT("MeshRenderer");

  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), material_(std::move(mat)) {}
    // A copy shares the original's current material; its own material() makes a fresh copy.
    MeshRenderer(const MeshRenderer& o);

    std::shared_ptr<Mesh> mesh;
    // Darkens the floor under the object with a soft blurred disc so it stands on the ground.
    bool castsContactShadow = false;
    // The shadow's radius in scene units; 0: from the mesh's bounds and the object's scale.
    float contactShadowRadius = 0;

    // This object's own material: a copy of the shared one made on first access (a new default
    // material when there is none). Later calls return the same copy.
    Material& material();
    // The material as it is, possibly shared with other renderers; null when none was set.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // Shares `m` from now on (a private copy made earlier is dropped).
    void setSharedMaterial(std::shared_ptr<Material> m);
    // True once material() made this renderer's own copy.
    bool hasOwnMaterial() const { return ownsMaterial_; }

  private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

}  // namespace pl
