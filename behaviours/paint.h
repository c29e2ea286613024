#pragma once
// Painting an object: the main colour "_Color" of its renderer's own material.

#include <string_view>

#include "platform/math/vec.h"

namespace pl {
class GameObject;
}

namespace pellora {

// Sets "_Color" of the own material of the renderer on `target` (a per-object copy, so objects
// that shared the material keep their colour). False, with a log line from `who`, when there
// is no object or no renderer.
bool paintBody(pl::GameObject* target, pl::Color colour, std::string_view who);

}  // namespace pellora
