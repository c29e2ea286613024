/*
 * Gathers drags, turns and held keys under a mutex, then folds them into one view and its attitude
 * at each update. Feeding may happen on another thread; the view itself is changed only by
 * `update`.
 */
#include "platform/device/gyroscope_sources.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/device/internal/gyroscope_view.h"

namespace pl {

Quat MouseKeysGyro::attitudeFor(float yaw, float pitch) {
    return attitudeForView(viewFromYawPitch(yaw, pitch));
}

void MouseKeysGyro::feedDrag(float dx, float dy) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A 40-pixel drag adds 10 degrees.
    pendingYaw_ += dx * kDegreesPerPixel;
    pendingPitch_ += dy * kDegreesPerPixel;
}

void MouseKeysGyro::feedTurn(float yawDegrees, float pitchDegrees) {
    std::lock_guard<std::mutex> lock(mutex_);
    pendingYaw_ += yawDegrees;
    pendingPitch_ += pitchDegrees;
}

void MouseKeysGyro::feedKey(std::string_view name, bool down) {
    if (name.size() != 1) return;
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (c != 'i' && c != 'j' && c != 'k' && c != 'l') return;
    const std::string key(1, c);
    std::lock_guard<std::mutex> lock(mutex_);
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
}

void MouseKeysGyro::update(float dt) {
    float dyaw, dpitch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dyaw = pendingYaw_;
        dpitch = pendingPitch_;
        pendingYaw_ = pendingPitch_ = 0;
        // A negative `dt` counts as zero, so held keys can't turn the view backwards. Opposite
        // keys cancel out.
        const float step = kKeyDegreesPerSecond * std::max(dt, 0.0f);
        if (held_.count("l")) dyaw += step;
        if (held_.count("j")) dyaw -= step;
        if (held_.count("i")) dpitch += step;
        if (held_.count("k")) dpitch -= step;
    }
    // Wrapping keeps yaw small and its sign: 350 + 20 gives 10, and -350 - 20 gives -10.
    yaw_ = std::fmod(yaw_ + dyaw, 360.0f);
    pitch_ = std::clamp(pitch_ + dpitch, -kMaxPitch, kMaxPitch);
    attitude_ = attitudeFor(yaw_, pitch_);
}

}  // namespace pl
