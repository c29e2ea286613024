/*
 * Names the argument types and converts a value to the type an operation wants. convertValue()
 * picks the case by the wanted type, then tests which alternative the variant holds. When it
 * returns false, the output has not been touched.
 */
#include "platform/core/value.h"

namespace pl {

const char* paramTypeName(ParamType t) {
    switch (t) {
        case ParamType::None:
            return "none";
        case ParamType::Int:
            return "int";
        case ParamType::Float:
            return "float";
        case ParamType::Bool:
            return "bool";
        case ParamType::String:
            return "string";
        case ParamType::Object:
            return "object";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

bool convertValue(const Value& v, ParamType want, Value& out) {
    switch (want) {
        // Any value fits an operation without an argument; it is discarded.
        case ParamType::None:
            out = std::monostate{};
            return true;
        case ParamType::Int:
            if (auto* i = std::get_if<int>(&v)) return out = *i, true;
            // The cast cuts towards zero: 2.9 becomes 2 and -2.9 becomes -2.
            if (auto* f = std::get_if<float>(&v)) return out = static_cast<int>(*f), true;
            return false;
        case ParamType::Float:
            if (auto* f = std::get_if<float>(&v)) return out = *f, true;
            // Large integers may round, since a float holds whole numbers exactly only up to
            // 16777216.
            if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
            return false;
        case ParamType::Bool:
            if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
            return false;
        case ParamType::String:
            if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
            return false;
        case ParamType::Object:
            // Copies the reference without checking that its object still exists.
            if (auto* o = std::get_if<Ref<GameObject>>(&v)) return out = *o, true;
            return false;
    }
    return false;
}

}  // namespace pl
