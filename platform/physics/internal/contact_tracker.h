#pragma once
// Tells which overlapping pairs began this step: a pair that goes on overlapping is new once;
// one that ends and begins again is new again. Pairs are unordered: (a, b) is (b, a).

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace pl::detail {

class ContactTracker {
  public:
    using Key = std::uint64_t;
    using Pair = std::pair<Key, Key>;

    // Takes every pair overlapping now and returns the indices into `now` of the pairs that
    // did not overlap at the previous update, each pair once, in the order of `now`.
    std::vector<std::size_t> update(const std::vector<Pair>& now);
    // Drops every pair with `key` (a collider that left the world).
    void forget(Key key);
    std::size_t size() const { return previous_.size(); }

  private:
    static Pair ordered(Pair p) { return p.first <= p.second ? p : Pair{p.second, p.first}; }
    std::set<Pair> previous_;
};

}  // namespace pl::detail
