// The shockwave wiring shared by the garage's burst and the play screen's burst template.

#include "behaviours/Shockwave.h"
#include "behaviours/ShowBindings.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/bubbles_scene.h"

namespace pellora::bubbles {

namespace {
constexpr float kLightHeight = 1.5f;  // above the burst's centre, so the floor around it lights
}

void wireShockwave(pl::Engine& engine, pl::GameObject& burst, float rangeStart, float rangeEnd,
                   bool burstWhenShown) {
    if (burst.getComponent<Shockwave>()) return;  // wired already
    // The look goes to a child: hiding the burst object itself would end its routines.
    pl::GameObject& fx = engine.createObject(kShockwaveFX, &burst);
    if (auto* look = burst.getComponent<pl::MeshRenderer>()) {
        fx.addComponent<pl::MeshRenderer>(look->mesh, look->sharedMaterial());
        look->setEnabled(false);
    }
    pl::GameObject& lightObj = engine.createObject(kShockwaveLight, &burst);
    lightObj.setLocalPosition({0, kLightHeight, 0});
    auto& light = lightObj.addComponent<pl::Light>();
    light.type = pl::Light::Type::Point;
    light.color = pl::Color(1, 0.9f, 0.6f, 1);
    light.intensity = 0;  // dark until the first burst
    light.range = rangeStart;

    auto& wave = burst.addComponent<Shockwave>();
    wave.ShockwaveFX = &fx;
    wave.ShockwaveLight = &light;
    wave.lightRangeSizeStart = rangeStart;
    wave.lightRangeSizeEnd = rangeEnd;
    if (burstWhenShown) {
        auto& start = burst.addComponent<ShowBindings>();
        start.onShown.bindings.push_back({burst.ref(), "Shockwave.Patlat", {}, false});
    }
}

}  // namespace pellora::bubbles
