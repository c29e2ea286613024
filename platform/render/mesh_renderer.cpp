/*
 * Gives a renderer its own material only when it asks for one through material(), with
 * ownsMaterial_ recording whether that copy was made.
 */
#include "platform/render/mesh_renderer.h"

namespace pl {

// ownsMaterial_ is not copied and stays false, so the copy's first material() call clones.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : ComponentOf(o),
      mesh(o.mesh),
      castsContactShadow(o.castsContactShadow),
      contactShadowRadius(o.contactShadowRadius),
      material_(o.material_) {}

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        material_ =
            material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        if (material_->name.find(" (Instance)") == std::string::npos)
            material_->name += " (Instance)";
        ownsMaterial_ = true;
    }
    return *material_;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
}

}  // namespace pl
