#pragma once
// An engine with the physics service, and helpers to put colliders and bodies on objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace pl::test {

// Records every trigger contact its object hears of.
class TriggerProbe : public ComponentOf<TriggerProbe> {
    PL_COMPONENT("TriggerProbe");

  public:
    std::vector<TriggerContact> contacts;
    void onTriggerBegin(const TriggerContact& c) override { contacts.push_back(c); }
};

inline void expectNear(Vec3 actual, Vec3 expected, float tol, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tol) << what << " x";
    EXPECT_NEAR(actual.y, expected.y, tol) << what << " y";
    EXPECT_NEAR(actual.z, expected.z, tol) << what << " z";
}

class PhysicsTest : public ::testing::Test {
  protected:
    PhysicsTest() : physics(engine.addSystemService(std::make_unique<Physics>(engine))) {
        engine.log().setStderr(false);
    }

    GameObject& object(const std::string& name, Vec3 position = {}, GameObject* parent = nullptr) {
        GameObject& o = engine.createObject(name, parent);
        o.setPosition(position);
        return o;
    }
    BoxCollider& box(GameObject& o, Vec3 size = Vec3::one(), Vec3 center = {}) {
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.center = center;
        return c;
    }
    SphereCollider& sphere(GameObject& o, float radius = 0.5f, Vec3 center = {}) {
        auto& c = o.addComponent<SphereCollider>();
        c.radius = radius;
        c.center = center;
        return c;
    }
    Rigidbody& body(GameObject& o, float mass = 1, bool gravity = true) {
        auto& b = o.addComponent<Rigidbody>();
        b.mass = mass;
        b.useGravity = gravity;
        return b;
    }
    // Runs `n` frames of exactly one fixed step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(engine.time().fixedDeltaTime());
    }
    float dt() const { return engine.time().fixedDeltaTime(); }

    Engine engine;
    Physics& physics;
};

}  // namespace pl::test
