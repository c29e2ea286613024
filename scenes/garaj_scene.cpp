// "Garaj": the camera, the light and the floor, then the car, the shooter and the shockwave,
// and the manager object whose components the buttons call.

#include "scenes/garaj_scene.h"
#include "app/StartScene.h"
#include "behaviours/Buttons.h"
#include "behaviours/ColorChange.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "scenes/bubbles_scene.h"

namespace pellora {

namespace {

void buildGarage(pl::Engine& e) {
    // The name matters: buildGarajPanels finds the camera by it and hands it to the sticks.
    pl::GameObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<pl::Camera>();
    camera.background = pl::Color(0.16f, 0.18f, 0.22f, 1);
    cam.setPosition({0, 4.2f, -8.5f});
    // Aims from the position just set, so it must follow setPosition. The drop of 4 over a
    // distance of 8.5 tilts the view down about 25 degrees.
    cam.lookAt({0, 0.2f, 0});

    pl::GameObject& sun = e.createObject("Directional Light");
    auto& light = sun.addComponent<pl::Light>();
    light.type = pl::Light::Type::Directional;
    light.intensity = 1.05f;
    sun.setEulerAngles({55, -35, 0});

    pl::GameObject& floor = e.createObject("Zemin");
    auto concrete = std::make_shared<pl::Material>("Concrete");
    concrete->setColor(pl::Color(0.42f, 0.43f, 0.45f, 1));
    concrete->shininess = 0.05f;
    floor.addComponent<pl::MeshRenderer>(pl::shareMesh(pl::makePlane(30, 30)), concrete);
}

}  // namespace

void buildGarajScene(pl::Engine& engine) {
    buildGarage(engine);
    // The cosine of 215 degrees is about -0.82, so the car's front, its +z side, mostly faces the
    // camera at z -8.5.
    pl::GameObject& body = garaj::buildToyCar(engine, {0, 0, 0}, 215);
    bubbles::buildBubbleWorld(engine, {2.1f, 0, 2.2f}, {0, 0.03f, 0});

    pl::GameObject& manager = engine.createObject(garaj::kManager);
    manager.addComponent<ColorChange>().govde = &body;
    manager.addComponent<Buttons>();
    manager.addComponent<StartScene>();
    // Comes last because it looks up the car and the camera by name; if the car is not found, the
    // sticks are built but no StickDrive is added.
    garaj::buildGarajPanels(engine, manager);
}

}  // namespace pellora
