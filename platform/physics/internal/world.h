#pragma once
// The simulated world behind the Physics service (internal to this folder). It keeps one entry
// per collider and per rigid body and the Bullet objects made for them. Entries are made by the
// components' enabled hooks and dropped by their disabled hooks, which always run before a
// component is freed, so the component pointers held here never dangle.
//
// Roles: a non-trigger collider that belongs to a dynamic body is a part of that body's shape;
// every other collider (static, kinematic, trigger, plane) has its own collision object that
// is moved to its object's placement at each sync.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/handle.h"
#include "platform/math/quat.h"
#include "platform/math/ray.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/contact_tracker.h"
#include "platform/physics/internal/shapes.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace pl {
class GameObject;
class Log;
class Rigidbody;
}  // namespace pl

namespace pl::detail {

struct BodyEntry;

enum class Placement : std::uint8_t { Out, Standalone, Part };

struct ColliderEntry {
    explicit ColliderEntry(Collider& c);
    ~ColliderEntry();
    ColliderEntry(const ColliderEntry&) = delete;
    ColliderEntry& operator=(const ColliderEntry&) = delete;

    Collider* collider;       // valid while the entry exists
    Ref<Collider> ref;        // empty once the collider's destruction was requested
    ContactTracker::Key key;  // the collider's handle, for trigger pairs

    // What the current shape was built from.
    ColliderShape builtFrom;
    Vec3 builtScale;
    bool builtConvex = false;
    bool built = false;
    BuiltShape shape;

    Placement placement = Placement::Out;
    BodyEntry* owner = nullptr;  // the body this collider belongs to (any placement)
    bool trigger = false;
    bool kinematic = false;  // its own object is a kinematic body (moves others)
    bool plane = false;
    std::unique_ptr<btCollisionObject> object;  // while standalone
    Vec3 partPosition;                          // pose in the owner's frame while a part
    Quat partRotation;
    Vec3 placedPosition;  // world pose given to the standalone object
    Quat placedRotation;
};

struct BodyEntry {
    explicit BodyEntry(Rigidbody& b);
    ~BodyEntry();
    BodyEntry(const BodyEntry&) = delete;
    BodyEntry& operator=(const BodyEntry&) = delete;

    Rigidbody* rigidbody;  // valid while the entry exists
    Ref<Rigidbody> ref;
    std::vector<ColliderEntry*> parts;           // shape parts, in compound child order
    std::unique_ptr<btCollisionShape> compound;  // when the parts need one
    std::unique_ptr<btCollisionShape> empty;     // when there are no parts
    std::unique_ptr<btRigidBody> body;           // while dynamic
    bool inWorld = false;
    bool dirty = true;  // the Bullet body must be rebuilt
    bool kinematic = false;
    float mass = 1;
    bool gravity = true;
    Vec3 writtenPosition;  // the pose last given to the object (or taken from it)
    Quat writtenRotation;
    bool warnedMass = false;
};

class World {
  public:
    explicit World(Log& log);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);

    // Brings every entry up to date with its component and object: shapes, roles, poses.
    void sync();
    // One step of `dt` seconds: forces and velocities in, simulate, poses and velocities out.
    void step(float dt);

    struct Hit {
        Vec3 point, normal;
        float distance = 0;
        Collider* collider = nullptr;
    };
    // The nearest hit along `ray` (unit direction) within `maxDistance`.
    bool raycast(const Ray& ray, float maxDistance, bool hitTriggers, Hit& out) const;

    struct Overlap {
        Ref<Collider> a, b;  // a is the trigger (or the first of two triggers)
    };
    // The trigger overlaps that began since the previous call, confirmed exactly.
    std::vector<Overlap> beganTriggerOverlaps();

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

    // For Bullet's callbacks.
    static const ColliderEntry* colliderOf(const btCollisionObject& o);
    static const BodyEntry* bodyOf(const btCollisionObject& o);
    // True when two objects may touch at all (not parts of one body or object, none empty).
    static bool unrelated(const btCollisionObject& a, const btCollisionObject& b);
    // The collider of a Bullet object; `child` picks the part of a compound body.
    static Collider* colliderAt(const btCollisionObject& o, int child);

  private:
    void syncBodySettings(BodyEntry& b);
    void syncCollider(ColliderEntry& e);
    void syncBodyPose(BodyEntry& b);
    void place(ColliderEntry& e, Placement where);
    void unplace(ColliderEntry& e);
    void detach(BodyEntry& b);
    void rebuild(BodyEntry& b);
    bool poseStandalone(ColliderEntry& e, bool updateAabb);
    BodyEntry* ownerOf(const GameObject& o) const;
    void warn(const ColliderEntry& e, const std::string& problem) const;

    Log& log_;
    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // in the order they were added
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    ContactTracker contacts_;
};

}  // namespace pl::detail
