// The toy car of "Garaj": a body of boxes (the painted part, named and tagged "body"), glass,
// four wheels and lamps. Drag anywhere to turn it.

#include <memory>

#include "behaviours/BaslangicSahne.h"
#include "behaviours/SpinLogic.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "scenes/garaj_scene.h"

namespace pellora::garaj {

namespace {

std::shared_ptr<pl::Material> material(const char* name, pl::Color c, float shininess = 0.25f) {
    auto m = std::make_shared<pl::Material>(name);
    m->setColor(c);
    m->shininess = shininess;
    m->transparent = c.a < 1;
    return m;
}

// The body in white vertex colours, so that the material's "_Color" is the paint: a lower hull,
// a cabin, and a bonnet bump. Lengths along z (the car's forward).
pl::Mesh bodyMesh() {
    pl::Mesh body = pl::makeBox({1.7f, 0.55f, 3.6f});
    body.append(pl::makeBox({1.5f, 0.62f, 1.8f}), {0, 0.58f, -0.25f});
    body.append(pl::makeBox({1.6f, 0.12f, 1.0f}), {0, 0.33f, 1.2f});
    body.append(pl::makeBox({1.72f, 0.18f, 0.3f}), {0, -0.1f, 1.72f});   // front bumper
    body.append(pl::makeBox({1.72f, 0.18f, 0.3f}), {0, -0.1f, -1.72f});  // rear bumper
    body.markChanged();
    return body;
}

void wheel(pl::Engine& e, pl::GameObject& car, const char* name, pl::Vec3 at,
           const std::shared_ptr<pl::Material>& tyre, const std::shared_ptr<pl::Material>& hub) {
    pl::GameObject& w = e.createObject(name, &car);
    w.setLocalPosition(at);
    w.setLocalEulerAngles({0, 0, 90});
    w.addComponent<pl::MeshRenderer>(pl::shareMesh(pl::makeCylinder(0.42f, 0.3f, 24)), tyre);
    pl::GameObject& cap = e.createObject("Jant", &w);
    cap.setLocalPosition({0, at.x > 0 ? 0.16f : -0.16f, 0});
    cap.addComponent<pl::MeshRenderer>(pl::shareMesh(pl::makeCylinder(0.22f, 0.04f, 16)), hub);
}

}  // namespace

pl::GameObject& buildToyCar(pl::Engine& e, pl::Vec3 position, float yaw) {
    pl::GameObject& car = e.createObject(kCar);
    car.setPosition(position);
    car.setEulerAngles({0, yaw, 0});
    car.addComponent<SpinLogic>();

    // The painted body: its renderer starts with a shared paint material; the colour scripts
    // give it its own copy when they paint.
    pl::GameObject& body = e.createObject(kBody, &car);
    body.setTag(kBodyTag);
    body.setLocalPosition({0, 0.72f, 0});
    auto& r = body.addComponent<pl::MeshRenderer>(
        pl::shareMesh(bodyMesh()), material("CarPaint", pl::Color(0.8f, 0.8f, 0.8f, 1), 0.7f));
    r.castsContactShadow = true;
    r.contactShadowRadius = 2.2f;
    // Six entries for the table; the scene's own values are replaced at start.
    body.addComponent<BaslangicSahne>().arabarengi.assign(6, pl::Color(0.8f, 0.8f, 0.8f, 1));

    // Glass over the cabin, a little larger than it so the paint shows only below the windows.
    pl::GameObject& glass = e.createObject("Cam", &car);
    glass.setLocalPosition({0, 1.4f, -0.25f});
    glass.addComponent<pl::MeshRenderer>(
        pl::shareMesh(pl::makeBox({1.53f, 0.34f, 1.83f})),
        material("Glass", pl::Color(0.15f, 0.22f, 0.3f, 1), 0.95f));

    auto tyre = material("Tyre", pl::Color(0.08f, 0.08f, 0.09f, 1), 0.1f);
    auto hub = material("Hub", pl::Color(0.75f, 0.77f, 0.8f, 1), 0.8f);
    wheel(e, car, "TekerOnSol", {-0.86f, 0.42f, 1.15f}, tyre, hub);
    wheel(e, car, "TekerOnSag", {0.86f, 0.42f, 1.15f}, tyre, hub);
    wheel(e, car, "TekerArkaSol", {-0.86f, 0.42f, -1.15f}, tyre, hub);
    wheel(e, car, "TekerArkaSag", {0.86f, 0.42f, -1.15f}, tyre, hub);

    auto lamp = material("Lamp", pl::Color(1, 0.95f, 0.7f, 1));
    lamp->unlit = true;
    auto rear = material("RearLamp", pl::Color(0.9f, 0.1f, 0.1f, 1));
    rear->unlit = true;
    for (float x : {-0.6f, 0.6f}) {
        pl::GameObject& front = e.createObject("Far", &car);
        front.setLocalPosition({x, 0.75f, 1.81f});
        front.addComponent<pl::MeshRenderer>(pl::shareMesh(pl::makeBox({0.3f, 0.14f, 0.04f})),
                                             lamp);
        pl::GameObject& back = e.createObject("StopLambasi", &car);
        back.setLocalPosition({x, 0.75f, -1.81f});
        back.addComponent<pl::MeshRenderer>(pl::shareMesh(pl::makeBox({0.3f, 0.12f, 0.04f})), rear);
    }
    return body;
}

}  // namespace pellora::garaj
