/*
 * Maps each touch phase to a string literal, so the returned view never dangles.
 */
#include "platform/input/touch.h"

namespace pl {

std::string_view touchPhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Cancelled:
            return "Cancelled";
    }
    // Reached only when p holds no listed enumerator, such as a cast TouchPhase(9).
    return "?";
}

}  // namespace pl
