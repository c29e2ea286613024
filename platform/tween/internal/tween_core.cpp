#include "platform/tween/internal/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pl::tween_detail {

namespace {
// Float frame times summed in double land a hair short of round numbers; a point this close to
// a loop end counts as the end, so completions fall on the frame a reader expects.
constexpr double kEpsilon = 1e-6;
// A huge step over a very short loop reports at most this many loop ends.
constexpr long long kMaxLoopEndsPerStep = 1000;
}  // namespace

double TweenCore::fullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * loops;
}

bool TweenCore::fire(const std::function<void()>& fn, bool callbacks) {
    if (callbacks && fn) fn();
    return !aborted();
}

void TweenCore::render(double frac, int loop, bool callbacks) {
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    const double u = backwards ? 1.0 - frac : frac;
    const int increments = loopType == LoopType::Incremental && !isSequence() ? loop : 0;
    apply(ease(easing, static_cast<float>(u)), increments, callbacks);
}

void TweenCore::gotoPosition(double pos, bool callbacks) {
    if (!started) {
        started = true;
        startup();
    }
    if (complete) return;
    const double full = fullDuration();
    if (!(pos > 0)) pos = 0;
    if (pos >= full - kEpsilon) pos = full;

    if (duration <= 0) {  // ends at once, each of its (finite) loops in turn
        const int total = loops < 0 ? 1 : loops;
        while (completedLoops < total) {
            render(1.0, completedLoops, callbacks);
            if (aborted()) return;
            ++completedLoops;
            if (!fire(onStepComplete, callbacks)) return;
            if (completedLoops < total) loopRestarted();
        }
        complete = true;
        fire(onComplete, callbacks);
        return;
    }

    // The loop the point falls in (loops when past the end) and the point within it.
    long long loop;
    double local;
    if (pos >= full) {
        loop = loops;
        local = 0;
    } else {
        loop = static_cast<long long>(std::floor((pos + kEpsilon) / duration));
        local = std::max(0.0, pos - static_cast<double>(loop) * duration);
    }

    if (pos < position) {  // played backwards inside a yoyo sequence: no callbacks
        completedLoops = static_cast<int>(std::min<long long>(completedLoops, loop));
        position = pos;
        render(local / duration, completedLoops, false);
        return;
    }

    if (loop - completedLoops > kMaxLoopEndsPerStep)
        completedLoops = static_cast<int>(loop - kMaxLoopEndsPerStep);
    while (completedLoops < loop) {
        render(1.0, completedLoops, callbacks);
        if (aborted()) return;
        ++completedLoops;
        if (!fire(onStepComplete, callbacks)) return;
        if (loops < 0 || completedLoops < loops) loopRestarted();
    }
    position = pos;
    if (loops >= 0 && completedLoops >= loops) {
        complete = true;
        fire(onComplete, callbacks);
        return;
    }
    render(local / duration, completedLoops, callbacks);
}

void TweenCore::rewind() {
    if (!started) return;
    completedLoops = 0;
    complete = false;
    position = 0;
    render(0.0, 0, false);
}

double placedDuration(const TweenCore& t) {
    const int loops = t.loops < 0 ? 1 : t.loops;
    return static_cast<double>(t.duration) * loops;
}

// ---------------------------------------------------------------------------------------------
// Sequences.

void SequenceCore::insertItem(Item item) {
    // After every item that starts no later: items of equal start keep their order.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double s, const Item& i) { return s < i.start; });
    items_.insert(at, std::move(item));
}

void SequenceCore::add(std::unique_ptr<TweenCore> t, double at) {
    Item item;
    item.start = at + std::max(0.0f, t->delay);
    duration = std::max(duration, static_cast<float>(item.start + placedDuration(*t)));
    if (t->loops < 0) t->loops = 1;
    item.tween = std::move(t);
    lastStart = at;
    insertItem(std::move(item));
}

void SequenceCore::addCallback(std::function<void()> fn, double at) {
    Item item;
    item.call = std::move(fn);
    item.start = at;
    duration = std::max(duration, static_cast<float>(at));
    insertItem(std::move(item));
}

void SequenceCore::forEachNested(const std::function<void(TweenCore&)>& fn) {
    for (auto& i : items_)
        if (i.tween) {
            fn(*i.tween);
            i.tween->forEachNested(fn);
        }
}

void SequenceCore::apply(float e, int /*increments*/, bool callbacks) {
    const double p = std::clamp(static_cast<double>(e), 0.0, 1.0) * duration;
    moveTo(p, callbacks);
}

void SequenceCore::moveTo(double p, bool callbacks) {
    if (p >= at_) {
        // Forward: every item that has begun, in order of start, to its own point.
        at_ = p;
        for (auto& i : items_) {
            if (i.start > p + kEpsilon) break;
            if (!i.tween) {
                if (i.fired) continue;
                i.fired = true;
                if (!fire(i.call, callbacks)) return;
                continue;
            }
            TweenCore& t = *i.tween;
            if (t.complete) continue;
            t.gotoPosition(std::min(p - i.start, placedDuration(t)), callbacks);
            if (aborted()) return;
        }
        return;
    }
    // Backward (a yoyo loop): items that have begun, latest first, back to their points.
    at_ = p;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->tween) {
            if (it->fired && p < it->start) it->fired = false;
            continue;
        }
        TweenCore& t = *it->tween;
        if (!t.started) continue;
        const double local = std::clamp(p - it->start, 0.0, placedDuration(t));
        if (local < t.position) {
            t.complete = false;
            t.gotoPosition(local, false);
        }
    }
}

void SequenceCore::rewindItems() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        it->fired = false;
        if (it->tween) it->tween->rewind();
    }
    at_ = 0;
}

void SequenceCore::loopRestarted() {
    if (loopType != LoopType::Yoyo) rewindItems();
}

void SequenceCore::rewind() {
    if (!started) return;
    rewindItems();
    completedLoops = 0;
    complete = false;
    position = 0;
}

}  // namespace pl::tween_detail
