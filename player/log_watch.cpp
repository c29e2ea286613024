/*
 * Listens to the log through a sink and records, under one mutex, which watched texts have
 * appeared, the line count and a short window of recent lines.
 */
#include "player/log_watch.h"

#include <algorithm>

namespace pellora {

LogWatch::LogWatch(pl::Log& log, std::vector<std::string> texts, std::size_t window)
    : log_(log), texts_(std::move(texts)), window_(window) {
    std::sort(texts_.begin(), texts_.end());
    // seen() relies on this order for its binary search, and seen_ runs parallel to texts_, so it
    // is sized after duplicates go.
    texts_.erase(std::unique(texts_.begin(), texts_.end()), texts_.end());
    seen_.assign(texts_.size(), false);
    // The sink is added last, so a line arriving at once finds complete state.
    sink_ = log_.addSink([this](std::string_view l) { line(l); });
}

LogWatch::~LogWatch() {
    log_.removeSink(sink_);
}

void LogWatch::line(std::string_view l) {
    std::lock_guard lock(mutex_);
    ++lines_;
    for (std::size_t i = 0; i < texts_.size(); ++i)
        if (!seen_[i] && l.find(texts_[i]) != std::string_view::npos) seen_[i] = true;
    // This also keeps pop_front() from running on an empty deque.
    if (window_ == 0) return;
    if (recent_.size() == window_) recent_.pop_front();
    recent_.emplace_back(l);
}

bool LogWatch::seen(std::string_view text) const {
    std::lock_guard lock(mutex_);
    auto it = std::lower_bound(texts_.begin(), texts_.end(), text);
    return it != texts_.end() && *it == text &&
           seen_[static_cast<std::size_t>(it - texts_.begin())];
}

std::vector<std::string> LogWatch::recent() const {
    std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
}

std::size_t LogWatch::lineCount() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

}  // namespace pellora
