#pragma once
// The one argument an operation called by name may take: none, an integer, a float, a bool, a
// string or a scene object.

#include <string>
#include <string_view>
#include <variant>

#include "platform/core/handle.h"

namespace pl {

class GameObject;

enum class ParamType { None, Int, Float, Bool, String, Object };

using Value = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

const char* paramTypeName(ParamType t);

// Reads `v` as `want`: integers and floats convert into each other; anything else that does not
// match fails. False when it cannot be converted.
bool convertValue(const Value& v, ParamType want, Value& out);

}  // namespace pl
