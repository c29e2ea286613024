/*
 * Runs a burst as two routines: one shows and later hides the effect object, the other steps the
 * light once per frame. They share no timing, so fadeTime may be shorter or longer than the four
 * seconds for which the effect is shown.
 */
#include "behaviours/Shockwave.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/routine.h"
#include "platform/render/light.h"

namespace pellora {

namespace {
constexpr float kBurstSeconds = 4;
constexpr float kRangeStepPerFrame = 0.5f;
}  // namespace

void Shockwave::onFirstEnabled() {
    if (ShockwaveFX) ShockwaveFX->setActive(false);
    fadeRange = lightRangeSizeStart;
}

void Shockwave::Patlat() {
    launchShockwave();
}

void Shockwave::launchShockwave() {
    startRoutine(launchShockwaveRoutine());
}

void Shockwave::FadeLight() {
    startRoutine(FadeLightRoutine());
}

pl::Routine Shockwave::launchShockwaveRoutine() {
    if (ShockwaveFX) ShockwaveFX->setActive(true);
    FadeLight();  // its first step runs now
    activeShockwave = true;
    co_await pl::wait_seconds(kBurstSeconds);
    activeShockwave = false;
    if (ShockwaveFX) ShockwaveFX->setActive(false);
}

pl::Routine Shockwave::FadeLightRoutine() {
    for (;;) {
        // Tested before the step, so the frame in which t reaches fadeTime still writes the final
        // intensity; one frame later t goes back to 0 for the next fade. A fadeTime of 0 ends here
        // before the light is touched.
        if (t >= fadeTime) {
            t = 0;
            co_return;
        }
        // A pauseTime other than 0 holds only the intensity: the routine keeps running and the
        // range still grows.
        if (pauseTime == 0) t += time().deltaTime();
        // A fixed step per frame, whatever the frame's duration.
        if (fadeRange < lightRangeSizeEnd) fadeRange += kRangeStepPerFrame;
        if (ShockwaveLight) {
            // Held at 1 when t overshoots fadeTime. With the defaults, t = 0.5 gives k = 0.25 and
            // an intensity of 8 + (0 - 8) * 0.25 = 6.
            const float k = std::min(1.0f, std::max(0.0f, t / fadeTime));
            ShockwaveLight->intensity = lightIntensity + (fadeEnd - lightIntensity) * k;
            ShockwaveLight->range = fadeRange;
        }
        co_await pl::next_frame();
    }
}

const pl::OperationTable& Shockwave::operations() const {
    static const pl::OperationTable table{
        pl::op("Patlat", &Shockwave::Patlat),
        pl::op("launchShockwave", &Shockwave::launchShockwave),
        pl::op("FadeLight", &Shockwave::FadeLight),
    };
    return table;
}

void Shockwave::remapRefs(const pl::RefRemap& remap) {
    remap(ShockwaveFX);
    remap(ShockwaveLight);
}

}  // namespace pellora
