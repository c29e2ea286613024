#pragma once
// Real-time work in flight: HTTP transfers, photo and PNG jobs, workers preparing sounds. Each
// service registers a gauge that answers how many of its jobs are under way; the headless host
// paces its frames to the wall clock while any gauge reads above zero, and scenarios `settle`
// until all read zero. Gauges are read on the main thread between frames.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pl {

class PendingWork {
  public:
    using Gauge = std::function<std::size_t()>;

    // Adds a gauge named `what` ("http", "photos"); returns its id for unwatch. The gauge must
    // stay callable until unwatched or until the engine goes.
    int watch(std::string what, Gauge gauge);
    void unwatch(int id);

    // True when some gauge reads above zero.
    bool busy() const;
    // What is under way, e.g. "http 2, photos 1"; empty when nothing is.
    std::string describe() const;

  private:
    struct Entry {
        int id;
        std::string what;
        Gauge gauge;
    };
    std::vector<Entry> gauges_;
    int nextId_ = 1;
};

}  // namespace pl
