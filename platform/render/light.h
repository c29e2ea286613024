#pragma once
// A light on a scene object. Directional lights shine along the object's forward axis; point
// lights shine from the object's position and fade to nothing at `range`. The scene's ambient
// light (a sky and a ground colour) lives in RenderSettings.

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace pl {

class Light : public ComponentOf<Light> {
    PL_COMPONENT("Light");

  public:
    enum class Type { Directional, Point };

    Type type = Type::Point;
    Color color = Color::white();
    float intensity = 1;  // multiplier; a flash may go well above 1
    float range = 10;     // point lights: scene units to where the light has faded out
};

// The ambient light and the look of the whole scene; a service (engine.services()) when the
// scene wants other values than these.
struct RenderSettings {
    Color skyColor{0.80f, 0.86f, 0.95f, 1};     // ambient from above
    Color groundColor{0.42f, 0.36f, 0.30f, 1};  // ambient from below
    float ambientIntensity = 0.55f;
    float contactShadowStrength = 0.45f;  // darkness at the shadow's centre, 0..1
    int msaaSamples = 4;                  // 0 or 1: no multisampling
};

}  // namespace pl
