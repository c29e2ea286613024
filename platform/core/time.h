#pragma once
// The engine's clock. Game time runs at `timeScale`; unscaled time follows the host. During the
// fixed step, deltaTime() reads the fixed step's duration.

#include <chrono>
#include <cstdint>

namespace pl {

class Time {
  public:
    double time() const { return time_; }                  // game seconds since start
    double unscaledTime() const { return unscaledTime_; }  // real seconds since start
    // Seconds of game time this frame (the fixed step's duration inside fixed-step hooks).
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Wall-clock milliseconds since this frame began: work that can wait gives way in a frame
    // that is already long.
    double frameMillisSoFar() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                         frameStart_)
            .count();
    }

    // 0 stops game time and every wait counted in it; negative values count as 0.
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0.0001f ? s : 0.0001f; }
    // The longest game step one frame may take (a stalled host does not explode physics).
    void setMaximumDeltaTime(float s) { maximumDeltaTime_ = s; }

  private:
    friend class Engine;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    float timeScale_ = 1;
    std::int64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    std::chrono::steady_clock::time_point frameStart_ = std::chrono::steady_clock::now();
};

}  // namespace pl
