#include "platform/host/frame_pacer.h"

#include <algorithm>

namespace pl {

FramePacer::FramePacer(bool vsync, int displayHz)
    : sleeps_(!vsync), expected_(1.0 / (displayHz > 0 ? displayHz : kFallbackHz)) {}

double FramePacer::afterFrame(double now) {
    constexpr double interval = 1.0 / kFallbackHz;
    if (sleeps_) {
        // Frames start on a steady grid; one that ran late starts the grid again instead of
        // being caught up with a burst.
        next_ = next_ < 0 ? now + interval : next_ + interval;
        if (next_ < now) next_ = now;
        return next_ - now;
    }
    if (checkStart_ < 0) {
        checkStart_ = now;
        checkFrames_ = 0;
        return 0;
    }
    if (++checkFrames_ < kCheckFrames) return 0;
    const double average = (now - checkStart_) / checkFrames_;
    checkStart_ = now;
    checkFrames_ = 0;
    if (average < 0.75 * expected_) {
        sleeps_ = true;
        next_ = now + interval;
        return interval;
    }
    return 0;
}

}  // namespace pl
