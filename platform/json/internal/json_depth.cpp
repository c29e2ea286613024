/*
 * Walks the text once with a depth counter and two flags, one for being inside a string and one
 * for a preceding backslash, so it needs neither recursion nor allocation.
 */
#include "platform/json/internal/json_depth.h"

#include <algorithm>

namespace pl {

int jsonNestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not end the string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                ++depth;
                deepest = std::max(deepest, depth);
                if (deepest > limit) return deepest;
                break;
            case ']':
            case '}':
                // A stray closer leaves the depth at 0, so "]][" still counts 1.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

}  // namespace pl
