#pragma once
// One finger on the screen as a frame sees it.

#include <string_view>

#include "platform/math/vec.h"

namespace pl {

// What a finger did since the previous frame.
enum class TouchPhase {
    Began,       // went down this frame
    Moved,       // down before and moved this frame
    Stationary,  // down before and did not move
    Ended,       // lifted this frame (last frame it is listed)
    Cancelled,   // taken away by the system this frame (last frame it is listed)
};

// "Began", "Moved", ... for logs and tests.
std::string_view touchPhaseName(TouchPhase p);

struct Touch {
    int fingerId = 0;  // stable while the finger is down
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // screen pixels, origin bottom left
    Vec2 deltaPosition;  // pixels moved since the previous frame
};

}  // namespace pl
