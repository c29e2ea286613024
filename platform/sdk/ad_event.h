#pragma once
// The event lists of the simulated ad SDKs: handlers added by the app, fired on the main thread.

#include <functional>
#include <utility>
#include <vector>

namespace pl {

template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    // Adds a handler; returns its id for remove().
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

    // Calls every handler; handlers added or removed meanwhile take effect next time.
    void fire(Args... args) const {
        const auto now = handlers_;
        for (const auto& h : now)
            if (h.second) h.second(args...);
    }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 0;
};

}  // namespace pl

namespace pl {

// A question the SDK asks its handlers ("may this ad be displayed?"): yes unless one says no;
// yes without handlers.
template <class... Args>
class AdQuery {
  public:
    using Handler = std::function<bool(Args...)>;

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
    std::size_t size() const { return handlers_.size(); }

    bool ask(Args... args) const {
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

}  // namespace pl
