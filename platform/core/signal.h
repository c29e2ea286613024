#pragma once
// Signals: the one list of code callbacks an event carries (UI events, the ad SDKs' events and
// questions). A handler added returns an id for remove(); firing walks a copy, so handlers
// added or removed meanwhile take effect next time.
//
// A handler that belongs to a component is made with pl::whileAlive, so that it does nothing
// once the component is gone, instead of capturing a pointer that could dangle:
//
//   ad->onAdClosed.add(pl::whileAlive(this, [](AdmobManager* m) { m->RequestAndLoad(); }));

#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/handle.h"

namespace pl {

template <class Signature>
class Signal;

template <class R, class... Args>
class Signal<R(Args...)> {
  public:
    using Handler = std::function<R(Args...)>;

    int add(Handler h) {
        handlers_.push_back({++nextId_, std::move(h)});
        return nextId_;
    }
    void remove(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
    }
    void clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }

    // Calls every handler in the order added.
    void fire(Args... args) const {
        const auto now = handlers_;
        for (const auto& h : now)
            if (h.second) h.second(args...);
    }
    // For a question (bool handlers): yes unless one handler says no; yes without handlers.
    bool ask(Args... args) const requires std::same_as<R, bool> {
        const auto now = handlers_;
        bool yes = true;
        for (const auto& h : now)
            if (h.second && !h.second(args...)) yes = false;
        return yes;
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 0;
};

// A callback that calls `f(component, args...)` while `component` lives and does nothing once
// it is destroyed; a question answered once it is gone reads as `whenGone` (R{} without one).
template <class C, class F, class Gone = std::nullptr_t>
auto whileAlive(C* component, F f, Gone whenGone = nullptr) {
    return [ref = Ref<C>(component), f = std::move(f), whenGone](auto&&... args) {
        using R = decltype(f(ref.get(), std::forward<decltype(args)>(args)...));
        if (C* c = ref.get()) return f(c, std::forward<decltype(args)>(args)...);
        if constexpr (std::is_void_v<R>)
            return;
        else if constexpr (std::is_same_v<Gone, std::nullptr_t>)
            return R{};
        else
            return static_cast<R>(whenGone);
        (void)whenGone;  // unused where R is void or no answer was given
    };
}

}  // namespace pl
