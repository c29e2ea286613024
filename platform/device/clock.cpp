/*
 * Breaks a time point into calendar fields in the device's zone, or all zeros when the conversion
 * fails.
 */
#include "platform/device/clock.h"

#include <ctime>

namespace pl {

LocalTime toLocalTime(Clock::TimePoint t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm parts{};
    if (!localtime_r(&seconds, &parts)) return {};
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

}  // namespace pl
