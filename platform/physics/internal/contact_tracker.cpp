/*
 * Keeps the last update's pairs in an ordered set and swaps in the new set at each update, after
 * comparing the two.
 */
#include "platform/physics/internal/contact_tracker.h"

namespace pl::detail {

std::vector<std::size_t> ContactTracker::update(const std::vector<Pair>& now) {
    std::vector<std::size_t> began;
    std::set<Pair> current;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const Pair p = ordered(now[i]);
        if (!current.insert(p).second) continue;  // listed twice this step
        if (!previous_.count(p)) began.push_back(i);
    }
    // Pairs that ended drop out here by absence.
    previous_.swap(current);
    return began;
}

void ContactTracker::forget(Key key) {
    std::erase_if(previous_, [key](const Pair& p) { return p.first == key || p.second == key; });
}

}  // namespace pl::detail
