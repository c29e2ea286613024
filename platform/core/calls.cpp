/*
 * Holds named calls in one unsorted list and runs them in two passes: runDue first moves the due
 * ones out, then sorts and calls them, so an operation may schedule or cancel without disturbing
 * the loop. A call must pass two gates, its game time and the first frame it may run on.
 */
#include "platform/core/calls.h"

#include <algorithm>

#include "platform/core/time.h"

namespace pl {

void CallScheduler::schedule(Component& target, std::string_view name, float delay, float period) {
    if (delay < 0) delay = 0;
    calls_.push_back({Ref<Component>(&target), std::string(name), time_.time() + delay, period,
                      time_.frameCount() + 1, seq_++});
}

void CallScheduler::cancel(const Component& target, std::string_view name) {
    std::erase_if(calls_, [&](const Call& c) {
        return same(c.target, target) && (name.empty() || c.name == name);
    });
}

bool CallScheduler::pending(const Component& target, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return same(c.target, target) && (name.empty() || c.name == name);
    });
}

void CallScheduler::runDue() {
    const double now = time_.time();
    const std::int64_t frame = time_.frameCount();
    std::vector<Call> due;
    std::erase_if(calls_, [&](const Call& c) {
        if (!c.target) return true;  // its component is gone
        if (c.due <= now && c.notBeforeFrame <= frame) {
            due.push_back(c);
            return true;
        }
        return false;
    });
    std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Call& c : due) {
        Component* target = c.target.get();
        if (!target) continue;
        if (c.period >= 0) {
            // The repeat is queued before the operation runs, so the operation can cancel its own
            // repetition.
            Call next = c;
            // Missed repeats collapse into one: with due 1.0, period 0.5 and now 1.7, the next is
            // due at 1.7, not 1.5.
            next.due = std::max(c.due + std::max(c.period, 0.0001f), now);
            next.notBeforeFrame = frame + 1;
            next.seq = seq_++;
            calls_.push_back(next);
        }
        target->call(c.name);
    }
}

}  // namespace pl
