#pragma once
// What a scenario needs of the log: for each text its expectations name, whether a line
// containing it has been written yet, matched as the lines arrive; and the last few lines for
// failure messages. Nothing else is kept, so a long scripted run holds a fixed amount.

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"

namespace pellora {

class LogWatch {
  public:
    LogWatch(pl::Log& log, std::vector<std::string> texts, std::size_t window = 8);
    ~LogWatch();
    LogWatch(const LogWatch&) = delete;
    LogWatch& operator=(const LogWatch&) = delete;

    // True when a line containing `text` (one of the texts watched) has been written.
    bool seen(std::string_view text) const;
    // The last lines written, oldest first.
    std::vector<std::string> recent() const;
    // Lines written while watching.
    std::size_t lineCount() const;

  private:
    void line(std::string_view line);

    pl::Log& log_;
    int sink_ = 0;
    mutable std::mutex mutex_;  // lines may come from worker threads
    std::vector<std::string> texts_;
    std::vector<bool> seen_;
    std::deque<std::string> recent_;
    std::size_t window_;
    std::size_t lines_ = 0;
};

}  // namespace pellora
