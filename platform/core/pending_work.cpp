/*
 * Holds a list of named gauges and calls them anew for each question, so an answer is as fresh as
 * the gauges and no total is stored.
 */
#include "platform/core/pending_work.h"

#include <algorithm>

namespace pl {

int PendingWork::watch(std::string what, Gauge gauge) {
    const int id = nextId_++;
    gauges_.push_back({id, std::move(what), std::move(gauge)});
    return id;
}

void PendingWork::unwatch(int id) {
    std::erase_if(gauges_, [id](const Entry& e) { return e.id == id; });
}

bool PendingWork::busy() const {
    // Stops at the first gauge above zero, so later ones may not be called.
    return std::any_of(gauges_.begin(), gauges_.end(),
                       [](const Entry& e) { return e.gauge() > 0; });
}

std::string PendingWork::describe() const {
    std::string out;
    for (const Entry& e : gauges_)
        if (const std::size_t n = e.gauge(); n > 0)
            out += (out.empty() ? "" : ", ") + e.what + " " + std::to_string(n);
    return out;
}

}  // namespace pl
