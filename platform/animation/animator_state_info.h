#pragma once
// What an animator tells about the state it plays.

#include <string_view>

namespace pl {

struct AnimatorStateInfo {
    std::string_view name;  // the state's name (valid while the animator keeps its controller)
    int nameHash = 0;       // Animator::stringToHash(name)
    int index = -1;         // index in the controller's states; -1 when nothing plays
    // Playback position in passes of the clip: the whole part counts completed loops, the
    // fraction is the position within the current one. It keeps counting past 1 in a state that
    // does not loop, for as long as the state stays.
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass
    float speed = 0;   // state speed (times its speed parameter) times the animator's speed
    bool loop = false;

    bool isName(std::string_view n) const { return index >= 0 && name == n; }
    bool valid() const { return index >= 0; }
};

}  // namespace pl
