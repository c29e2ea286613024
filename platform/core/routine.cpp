/*
 * Runs coroutines on behalf of components. start() resumes a routine at once; when it waits, the
 * awaiter stores the condition in its promise, and resumeDue() or resumeEndOfFrame() resumes it
 * once that is met. A null handle marks an entry as finished, and it stays in the list until
 * compact() so that passes by index are not disturbed.
 */
#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace pl {

RoutineRunner::~RoutineRunner() {
    clear();
}

RoutineId RoutineRunner::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    // A hidden object runs no routine: say so, as the phone's runtime does, rather than drop
    // the routine without a word.
    if (!owner.gameObject().activeInHierarchy()) {
        owner.engine().log().write("core: a routine of " + std::string(owner.typeName()) +
                                   " could not start because the object \"" +
                                   owner.gameObject().name() + "\" is inactive");
        h.destroy();
        return 0;
    }
    // Set before the first resume, because await_suspend() reads the clock through it to turn a
    // duration into a deadline.
    h.promise().runner = this;
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = Ref<Component>(&owner);
    e->handle = h;
    // The entry lives on the heap, so this reference holds even if the routine starts others and
    // entries_ grows.
    Entry& ref = *e;
    entries_.push_back(std::move(e));
    resume(ref);
    // A routine that ended during this first run also gives 0, as there is nothing left to stop.
    return ref.handle ? ref.id : 0;
}

void RoutineRunner::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id && e->handle) {
            // A coroutine must not be destroyed while it executes, so one that stops itself is
            // only marked, and resume() finishes it when control comes back.
            if (e->running)
                e->cancelled = true;
            else
                finish(*e);
        }
}

void RoutineRunner::stopAll(const Component& owner) {
    for (auto& e : entries_) {
        if (!e->handle) continue;
        Component* c = e->owner.get();
        // get() is null once the owner is retired, so index and generation are compared too; this
        // still finds the routines of a component awaiting destruction.
        bool mine = c == &owner || (e->owner.index() == owner.handleIndex() &&
                                    e->owner.generation() == owner.handleGeneration());
        if (!mine) continue;
        if (e->running)
            e->cancelled = true;
        else
            finish(*e);
    }
}

bool RoutineRunner::running(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && e->handle && !e->cancelled; });
}

std::size_t RoutineRunner::count() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const auto& e) { return e->handle != nullptr; }));
}

bool RoutineRunner::ownerOk(const Entry& e) const {
    Component* c = e.owner.get();
    return c && c->gameObject().activeInHierarchy();
}

bool RoutineRunner::isDue(const Entry& e) const {
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            // Strictly later: a wait begun in frame 10 is due from frame 11.
            return time_.frameCount() > w.frame;
        case WaitKind::GameSeconds:
            return time_.time() >= w.until;
        case WaitKind::RealSeconds:
            return time_.unscaledTime() >= w.until;
        case WaitKind::EndOfFrame:
            return false;
        case WaitKind::Until:
            return !w.pred || w.pred();
    }
    return true;
}

void RoutineRunner::resume(Entry& e) {
    // Cleared before resuming, since the routine may store its next wait during the call.
    e.handle.promise().wait = {};
    e.running = true;
    ++depth_;
    e.handle.resume();
    --depth_;
    e.running = false;
    if (e.handle.done() || e.cancelled) finish(e);
}

void RoutineRunner::finish(Entry& e) {
    if (!e.handle) return;
    // The entry is emptied before the frame is destroyed, so that if destructors of the routine's
    // locals call the runner, they find it already finished.
    Routine::Handle h = e.handle;
    e.handle = {};
    h.destroy();
}

void RoutineRunner::resumeDue() {
    // Routines started during the pass lie beyond this count; they had their first run in start()
    // and are looked at again next time.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.handle || e.running) continue;
        // Hiding the owner ends the routine rather than pausing it; showing the object again does
        // not bring it back.
        if (!ownerOk(e)) {
            finish(e);
            continue;
        }
        if (isDue(e)) resume(e);
    }
    compact();
}

void RoutineRunner::resumeEndOfFrame() {
    inEndOfFrame_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.handle || e.running) continue;
        const RoutineWait& w = e.handle.promise().wait;
        if (w.kind != WaitKind::EndOfFrame || w.frame > time_.frameCount()) continue;
        if (!ownerOk(e)) {
            finish(e);
            continue;
        }
        resume(e);
    }
    inEndOfFrame_ = false;
    compact();
}

void RoutineRunner::compact() {
    // While a routine is executing, resume() still holds a reference to its entry, so nothing is
    // erased.
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const auto& e) { return e->handle == nullptr; });
}

void RoutineRunner::clear() {
    for (auto& e : entries_)
        finish(*e);
    entries_.clear();
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineRunner* r = h.promise().runner;
    RoutineWait w = std::move(wait);
    if (r) {
        const Time& t = r->time();
        switch (w.kind) {
            case WaitKind::NextFrame:
                w.frame = t.frameCount();
                break;
            case WaitKind::GameSeconds:
                // The duration becomes a deadline: a wait of 2 seconds begun at time 5 is due at
                // 7.
                w.until += t.time();
                break;
            case WaitKind::RealSeconds:
                w.until += t.unscaledTime();
                break;
            case WaitKind::EndOfFrame:
                // A wait begun inside the end-of-frame pass of frame 10 gets 11 and sits out the
                // rest of that pass; one begun earlier in frame 10 gets 10 and resumes at that
                // frame's end.
                w.frame = t.frameCount() + (r->inEndOfFrame() ? 1 : 0);
                break;
            default:
                break;
        }
    }
    h.promise().wait = std::move(w);
}
}  // namespace detail

detail::WaitAwaiter next_frame() {
    return {{WaitKind::NextFrame, 0, 0, {}}};
}
detail::WaitAwaiter wait_seconds(float s) {
    return {{WaitKind::GameSeconds, s, 0, {}}};
}
detail::WaitAwaiter wait_seconds_realtime(float s) {
    return {{WaitKind::RealSeconds, s, 0, {}}};
}
detail::WaitAwaiter end_of_frame() {
    return {{WaitKind::EndOfFrame, 0, 0, {}}};
}
detail::WaitAwaiter until(std::function<bool()> pred) {
    return {{WaitKind::Until, 0, 0, std::move(pred)}};
}

}  // namespace pl
