// The bubble shooter's world: the turret with its muzzle, the hidden bubble template (tag
// "bubble": drifts along its own forward axis and removes itself after ten seconds) and the
// shockwave on the floor.

#include <cmath>
#include <memory>

#include "behaviours/Destroy.h"
#include "behaviours/SimpleRotater.h"
#include "behaviours/Turret.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "scenes/bubbles_scene.h"

namespace pellora::bubbles {

namespace {

// A bubble's flight: along its own forward axis, rising a little and swaying from side to side.
class BubbleDrift : public pl::ComponentOf<BubbleDrift> {
    PL_COMPONENT("BubbleDrift");

  public:
    float speed = 2.5f;     // scene units per second along the forward axis
    float rise = 0.4f;      // scene units per second upward
    float sway = 0.3f;      // scene units per second of side-to-side drift at its widest
    float swayRate = 2.0f;  // sways per second, radians x 1/2pi

    void onFrame() override {
        const float dt = time().deltaTime();
        age_ += dt;
        pl::GameObject& o = gameObject();
        const pl::Vec3 side = o.right() * (sway * std::sin(age_ * swayRate * 6.2831853f));
        o.setPosition(o.position() + (o.forward() * speed + pl::Vec3{0, rise, 0} + side) * dt);
    }

  private:
    float age_ = 0;
};

std::shared_ptr<pl::Material> material(const char* name, pl::Color c) {
    auto m = std::make_shared<pl::Material>(name);
    m->setColor(c);
    m->transparent = c.a < 1;
    return m;
}

void buildTurret(pl::Engine& e, pl::Vec3 at) {
    pl::GameObject& turret = e.createObject(kTurret);
    turret.setPosition(at);
    // Behind the car, aimed over it to the left, tilted up.
    turret.setEulerAngles({-35, 250, 0});
    auto metal = material("TurretMetal", pl::Color(0.55f, 0.6f, 0.68f, 1));
    pl::GameObject& base = e.createObject("TurretBase", &turret);
    base.addComponent<pl::MeshRenderer>(pl::shareMesh(pl::makeCylinder(0.45f, 0.3f, 20)), metal);
    base.setLocalPosition({0, 0.15f, 0});
    pl::GameObject& barrel = e.createObject("TurretBarrel", &turret);
    barrel.addComponent<pl::MeshRenderer>(pl::shareMesh(pl::makeCylinder(0.18f, 1.1f, 16)), metal);
    barrel.setLocalPosition({0, 0.5f, 0.45f});
    barrel.setLocalEulerAngles({90, 0, 0});
    pl::GameObject& muzzle = e.createObject(kFirePoint, &turret);
    muzzle.setLocalPosition({0, 0.5f, 1.05f});

    // The template under a hidden holder; its copies are made at the muzzle and shown.
    pl::GameObject& holder = e.createObject(kTemplates);
    holder.setActive(false);
    pl::GameObject& bubble = e.createObject(kBubbleTemplate, &holder);
    bubble.setTag(kBubbleTag);
    bubble.setLocalScale({0.5f, 0.5f, 0.5f});
    auto soap = material("Baloncuk", pl::Color(0.62f, 0.86f, 1, 0.55f));
    soap->rimLight = 0.7f;
    soap->shininess = 0.9f;
    soap->specular = 0.6f;
    soap->depthWrite = false;
    bubble.addComponent<pl::MeshRenderer>(pl::shareMesh(pl::makeSphere(0.5f, 10, 14)), soap);
    bubble.addComponent<BubbleDrift>();
    bubble.addComponent<Destroy>();

    auto& t = turret.addComponent<Turret>();
    t.bulletPrefab = &bubble;
    t.mtrl = soap;
    t.firePoint = &muzzle;
    // bubbleButton is the shoot button of the panel (buildBubblePanel).
}

void buildShockwave(pl::Engine& e, pl::Vec3 at) {
    pl::GameObject& burst = e.createObject(kShockwave);
    burst.setPosition(at);
    auto glow = material("ShockwaveRing", pl::Color(1, 0.85f, 0.4f, 0.75f));
    glow->unlit = true;
    glow->doubleSided = true;
    glow->depthWrite = false;
    burst.addComponent<pl::MeshRenderer>(pl::shareMesh(pl::makeRing(1.2f, 3.2f, 48)), glow);
    wireShockwave(e, burst, 2, 12, false);
    // The ring turns slowly while it shows.
    if (pl::GameObject* fx = burst.findChild(kShockwaveFX))
        fx->addComponent<UB::SimpleRotater>().YSpeed = 1.5f;
}

}  // namespace

void buildBubbleWorld(pl::Engine& engine, pl::Vec3 turretPosition, pl::Vec3 shockwavePosition) {
    buildTurret(engine, turretPosition);
    buildShockwave(engine, shockwavePosition);
}

}  // namespace pellora::bubbles
