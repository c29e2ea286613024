/*
 * Fills the function table by looking up each listed name, and stops with failure at the first one
 * absent.
 */
#include "platform/render/gl/gl_functions.h"

namespace pl {

bool GlFunctions::load(GlProcLookup lookup, const char** missing) {
    // `missing` stays untouched here, so callers can tell a null lookup from an absent function.
    if (!lookup) return false;
#define PL_GL_LOAD(type, name)                         \
    name = reinterpret_cast<type>(lookup("gl" #name)); \
    if (!name) {                                       \
        if (missing) *missing = "gl" #name;            \
        return false;                                  \
    }
    PL_GL_FUNCTIONS(PL_GL_LOAD)
#undef PL_GL_LOAD
    return true;
}

}  // namespace pl
