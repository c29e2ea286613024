#pragma once
// A timer that completes after `frame` frames; frames count while the game is paused too.

#include <cstdint>

#include "behaviours/BaseTimer.h"

namespace pellora {

class FrameTimer : public BaseTimer {
  public:
    std::int32_t frame = 0;               // the period, frames
    std::int32_t _lastFrameExecuted = 0;  // frame count at the start of the period; 0 until Reset()

    // The period starts at the present frame count.
    void Reset() override;
    // Completes once the period is over; a looping timer then starts its next period from now.
    void Update() override;
};

}  // namespace pellora
