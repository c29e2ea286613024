#pragma once
// A burst of light: Patlat shows the effect object for four seconds while the light fades from
// `lightIntensity` to `fadeEnd` over `fadeTime` seconds and its range grows by 0.5 a frame up to
// `lightRangeSizeEnd`. Bursts are not queued: a second one during a burst runs alongside it
// over the same fields, and the first one's end hides the effect.

#include "platform/core/component.h"

namespace pl {
class Light;
class Routine;
}  // namespace pl

namespace pellora {

class Shockwave : public pl::ComponentOf<Shockwave> {
    PL_COMPONENT("Shockwave");

  public:
    pl::Ref<pl::GameObject> ShockwaveFX;  // the visible effect, shown only during a burst
    pl::Ref<pl::Light> ShockwaveLight;    // the light that flashes
    float lightRangeSizeStart = 0;        // light range at the start, scene units
    float lightRangeSizeEnd = 0;          // light range at which growth stops, scene units
    float lightIntensity = 8;             // intensity at the start of the fade
    float t = 0;                          // elapsed fade time, seconds
    float fadeEnd = 0;                    // intensity at the end of the fade
    float fadeTime = 2;                   // length of the fade, seconds
    float pauseTime = 0;                  // while not 0 the fade clock stands still
    float fadeRange = 3.5f;               // the current light range; the start range at start-up
    bool activeShockwave = false;         // true while the effect is shown

    // Hides the effect and sets the range to its start.
    void onFirstEnabled() override;
    // Starts a burst.
    void Patlat();
    // Starts the burst routine (what Patlat does).
    void launchShockwave();
    // Starts the fade routine alone.
    void FadeLight();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    // The burst: shows the effect, starts the fade, hides the effect 4 s later.
    pl::Routine launchShockwaveRoutine();
    // One fade step per frame until fadeTime is reached.
    pl::Routine FadeLightRoutine();
};

}  // namespace pellora
