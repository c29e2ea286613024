#pragma once
// Routines: C++20 coroutines owned by a component, resumed by the frame loop on the main thread.
//
//   pl::Routine Counter::count() {
//       for (;;) {
//           step();
//           co_await pl::wait_seconds(0.05f);
//       }
//   }
//   startRoutine(count());
//
// Waits: next_frame(), wait_seconds(s) in game time (stands still at time scale 0),
// wait_seconds_realtime(s), end_of_frame() (after the frame is drawn), until(pred) (checked once
// per frame), and until_done(request) for anything with done(), such as an HTTP request.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"

namespace pl {

class RoutineRunner;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;            // GameSeconds / RealSeconds: resume at or after this time
    std::int64_t frame = 0;      // NextFrame: resume in a later frame; EndOfFrame: in this frame
    std::function<bool()> pred;  // Until
};

class Routine {
  public:
    struct promise_type {
        RoutineRunner* runner = nullptr;
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // components never throw
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

  private:
    Handle h_;
};

// The engine's list of running routines.
class RoutineRunner {
  public:
    explicit RoutineRunner(const Time& time) : time_(time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine's first step at once; returns 0 when it finished in that step.
    RoutineId start(Component& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    bool running(RoutineId id) const;
    std::size_t count() const;

    // Frame steps: routines whose wait is over, and those waiting for the end of the frame.
    void resumeDue();
    void resumeEndOfFrame();
    // Ends every routine (engine shut-down).
    void clear();

    const Time& time() const { return time_; }
    bool inEndOfFrame() const { return inEndOfFrame_; }

  private:
    struct Entry {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle handle;
        bool running = false;
        bool cancelled = false;
    };
    bool ownerOk(const Entry& e) const;
    bool isDue(const Entry& e) const;
    void resume(Entry& e);
    void finish(Entry& e);
    void compact();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    int depth_ = 0;
    bool inEndOfFrame_ = false;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes on the next frame.
detail::WaitAwaiter next_frame();
// Resumes after `seconds` of game time.
detail::WaitAwaiter wait_seconds(float seconds);
// Resumes after `seconds` of real time, whatever the time scale.
detail::WaitAwaiter wait_seconds_realtime(float seconds);
// Resumes after this frame has been drawn.
detail::WaitAwaiter end_of_frame();
// Resumes in the first frame step at which `pred` is true.
detail::WaitAwaiter until(std::function<bool()> pred);
// Resumes once `request->done()` is true (an HTTP request or anything alike).
template <class P>
detail::WaitAwaiter until_done(P request) {
    return until([request] { return request->done(); });
}

}  // namespace pl
