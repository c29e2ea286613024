#pragma once
// A timer that completes after `time` seconds of game time; it stands still while the game is
// paused (time scale 0).

#include "behaviours/BaseTimer.h"

namespace pellora {

class Timer : public BaseTimer {
  public:
    float time = 0;               // the period, seconds of game time
    float _lastTimeExecuted = 0;  // game time at the start of the period; 0 until Reset()

    // The period starts at the present game time (the time at the start of this frame).
    void Reset() override;
    // Completes once the period is over; a looping timer then starts its next period from now.
    void Update() override;
};

}  // namespace pellora
