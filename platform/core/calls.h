#pragma once
// Calls scheduled by name: operation `name` of a component after a delay in game time, on a
// later frame, optionally repeating. A call whose component is gone is dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace pl {

class Time;

class CallScheduler {
  public:
    explicit CallScheduler(const Time& time) : time_(time) {}

    // periodSeconds < 0: once.
    void schedule(Component& target, std::string_view name, float delaySeconds,
                  float periodSeconds);
    // Cancels the component's calls named `name` (all of them when empty).
    void cancel(const Component& target, std::string_view name);
    bool pending(const Component& target, std::string_view name) const;
    std::size_t count() const { return calls_.size(); }

    // Runs every due call, earliest first; calls scheduled meanwhile wait for a later frame.
    void runDue();
    void clear() { calls_.clear(); }

  private:
    struct Call {
        Ref<Component> target;
        std::string name;
        double due;
        float period;
        std::int64_t notBeforeFrame;
        std::uint64_t seq;
    };
    static bool same(const Ref<Component>& r, const Component& c) {
        return r.index() == c.handleIndex() && r.generation() == c.handleGeneration();
    }
    const Time& time_;
    std::vector<Call> calls_;
    std::uint64_t seq_ = 0;
};

}  // namespace pl
