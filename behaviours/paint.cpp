/*
 * Sets the main colour on an object's renderer and reports whether it could.
 */
#include "behaviours/paint.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace pellora {

bool paintBody(pl::GameObject* target, pl::Color colour, std::string_view who) {
    // The log is reached through the target, so a null target returns false without a line; only a
    // missing renderer is logged.
    if (!target) return false;
    auto* renderer = target->getComponent<pl::MeshRenderer>();
    if (!renderer) {
        target->engine().log().write(std::string(who) + ": " + target->name() +
                                     " has no renderer to paint");
        return false;
    }
    renderer->material().setColor(pl::Material::kMainColor, colour);
    return true;
}

}  // namespace pellora
