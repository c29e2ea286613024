#pragma once
// The physics service: owns the simulated world of colliders and rigid bodies (Bullet inside).
// Each fixed step it moves static and kinematic colliders to their objects, steps the world by
// the fixed step, writes the dynamic bodies' poses back to their objects and then reports the
// trigger overlaps that began in this step. Add it with
// engine.addSystemService(std::make_unique<pl::Physics>(engine)); everything is deterministic
// and runs on the main thread.

#include <cstddef>
#include <limits>
#include <memory>

#include "platform/core/handle.h"
#include "platform/core/system.h"
#include "platform/math/ray.h"

namespace pl {

class Camera;
class Collider;
class Component;
class Engine;
class GameObject;
class Rigidbody;

namespace detail {
class World;
}

// Where a ray met a collider.
struct RaycastHit {
    Vec3 point;               // world position of the hit
    Vec3 normal;              // unit surface normal, facing the ray
    float distance = 0;       // from the ray's origin, scene units
    Ref<Component> collider;  // the collider that was hit
    Ref<GameObject> object;   // the collider's object
};

class Physics : public EngineSystem {
  public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    explicit Physics(Engine& engine);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The physics service of `engine`, or null when none was added.
    static Physics* of(Engine& engine);

    // Metres per second squared; (0, -9.81, 0) by default.
    Vec3 gravity() const;
    void setGravity(Vec3 g);

    // The nearest collider along `ray` within `maxDistance` (no limit by default). Triggers
    // count unless `hitTriggers` is false; a collider the ray starts inside is not hit.
    // Colliders stand where their objects are now, moved since the last step or not.
    bool raycast(const Ray& ray, RaycastHit& out, float maxDistance = kNoLimit,
                 bool hitTriggers = true);
    // The same for the ray from `camera` through screen point `screenPoint` (pixels, origin
    // bottom left); the distance counts from the camera's near plane.
    bool raycastFromScreen(const Camera& camera, Vec2 screenPoint, RaycastHit& out,
                           float maxDistance = kNoLimit, bool hitTriggers = true);

    // Moves every collider and body to its object's current placement and scale.
    void syncTransforms();
    // How many live colliders the world holds (those with unusable settings included).
    std::size_t colliderCount() const;
    // How many live rigid bodies the world holds.
    std::size_t bodyCount() const;

    // EngineSystem: one fixed step of the simulation, then trigger reports.
    void fixedStep(Engine& engine, float dt) override;

    // Called by the components' enabled and disabled hooks.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);

  private:
    void reportTriggers();

    std::unique_ptr<detail::World> world_;
};

}  // namespace pl
