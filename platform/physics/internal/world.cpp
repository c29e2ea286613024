/*
 * Keeps a Bullet dynamics world in step with enabled colliders and rigid bodies, and carries
 * simulated motion back to their objects. Adding a component only makes an entry; sync then
 * compares entries with their components, builds shapes, chooses roles and rebuilds the bodies
 * marked dirty. step pushes velocities and forces into Bullet, simulates, and reads poses and
 * velocities back. Changes to a dynamic body's parts go through detach, which takes it out of the
 * world until the next sync rebuilds it, so sync has to run before step. Tagged user pointers lead
 * from Bullet objects back to entries.
 */
#include "platform/physics/internal/world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/rigidbody.h"

namespace pl::detail {

namespace {

// Generation in the high 32 bits, index in the low: generation 3, index 5 gives 12884901893. A
// reused index under a new generation is thus another key.
ContactTracker::Key keyOf(const Handleable& h) {
    return (static_cast<ContactTracker::Key>(h.handleGeneration()) << 32) | h.handleIndex();
}

// Solid pairs the simulation needs: a dynamic body against anything solid that is not part
// of the same body or object. Triggers are tested on their own, exactly, after each step.
struct PairFilter : btOverlapFilterCallback {
    // Once set, Bullet asks this instead of comparing groups and masks. A pair without a dynamic
    // body is refused, as neither side could respond.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const ColliderEntry* ca = World::colliderOf(*a);
        const ColliderEntry* cb = World::colliderOf(*b);
        if ((ca && ca->trigger) || (cb && cb->trigger)) return false;
        if (!World::bodyOf(*a) && !World::bodyOf(*b)) return false;
        return World::unrelated(*a, *b);
    }
};

// A part's pose in its body's frame, walked down the local placements so that the body's own
// motion never shows up as a change of the part.
void poseInBody(const GameObject& o, const GameObject& bodyObject, Vec3 center, Vec3& position,
                Quat& rotation) {
    Vec3 p = center;
    Quat r;
    // Stops below the body's object, whose own scale comes last. A collider centred at x 0.5 on an
    // unturned child at x 1 with scale 2 gives 1 + 2 * 0.5 = 2; a body scale of 3 makes it 6.
    for (const GameObject* g = &o; g && g != &bodyObject; g = g->parent()) {
        p = g->localPosition() + g->localRotation() * pl::scale(g->localScale(), p);
        r = g->localRotation() * r;
    }
    position = pl::scale(bodyObject.lossyScale(), p);
    rotation = r;
}

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms (3.6 MB)
// made up front. A scene here has a few dozen bodies; past the pools Bullet allocates as it goes.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

ColliderEntry::ColliderEntry(Collider& c) : collider(&c), ref(&c), key(keyOf(c)) {}
ColliderEntry::~ColliderEntry() = default;
BodyEntry::BodyEntry(Rigidbody& b) : rigidbody(&b), ref(&b) {}
BodyEntry::~BodyEntry() = default;

World::World(Log& log)
    : log_(log),
      config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      filter_(std::make_unique<PairFilter>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(toBt(gravity_));
}

World::~World() {
    // Colliders go first: unplacing a part reaches into its owner's entry, which must still exist.
    for (auto& e : colliders_) {
        unplace(*e);
        e->collider->entry_ = nullptr;
    }
    for (auto& b : bodies_) {
        detach(*b);
        b->rigidbody->entry_ = nullptr;
    }
}

void World::setGravity(Vec3 g) {
    gravity_ = g;
    // Bullet passes this on to the dynamic bodies in its world, except those flagged
    // BT_DISABLE_WORLD_GRAVITY; a body outside it gets gravity when rebuild adds it.
    world_->setGravity(toBt(g));
}

// ---------------------------------------------------------------------------------------------
// Entries come and go with the components' enabled state.

void World::addCollider(Collider& c) {
    if (c.entry_) return;
    colliders_.push_back(std::make_unique<ColliderEntry>(c));
    c.entry_ = colliders_.back().get();
}

void World::removeCollider(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    contacts_.forget(e->key);
    // Bullet and the owner's part list hold raw pointers to the entry or its shape, so it leaves
    // both before it is freed.
    unplace(*e);
    c.entry_ = nullptr;
    std::erase_if(colliders_, [e](const auto& p) { return p.get() == e; });
}

void World::addBody(Rigidbody& b) {
    if (b.entry_) return;
    bodies_.push_back(std::make_unique<BodyEntry>(b));
    BodyEntry& entry = *bodies_.back();
    entry.kinematic = b.isKinematic;
    entry.mass = b.effectiveMass();
    entry.gravity = b.useGravity;
    b.entry_ = &entry;
}

void World::removeBody(Rigidbody& b) {
    BodyEntry* entry = b.entry_;
    if (!entry) return;
    detach(*entry);
    // Parts fall back to Out without an owner, so the next sync gives them a new role, with a body
    // further up or on their own.
    for (ColliderEntry* part : entry->parts) {
        part->placement = Placement::Out;
        part->owner = nullptr;
    }
    entry->parts.clear();
    for (auto& e : colliders_)
        if (e->owner == entry) e->owner = nullptr;  // standalone ones find their role again
    b.entry_ = nullptr;
    std::erase_if(bodies_, [entry](const auto& p) { return p.get() == entry; });
}

std::size_t World::colliderCount() const {
    return colliders_.size();
}

std::size_t World::bodyCount() const {
    return bodies_.size();
}

// ---------------------------------------------------------------------------------------------
// Sync: components and objects are the truth; Bullet's copies follow them.

void World::sync() {
    // Settings come first because syncCollider reads the owner's kinematic flag to pick a role.
    // Colliders come before rebuilding because they change part lists and mark bodies dirty, so
    // several changes cost one rebuild.
    for (auto& b : bodies_)
        syncBodySettings(*b);
    for (auto& e : colliders_)
        syncCollider(*e);
    for (auto& b : bodies_) {
        if (b->dirty) rebuild(*b);
        syncBodyPose(*b);
    }
}

void World::syncBodySettings(BodyEntry& b) {
    const Rigidbody& rb = *b.rigidbody;
    if (!(rb.mass > 0) && !b.warnedMass) {
        log_.write("physics: Rigidbody on " + rb.gameObject().name() +
                   " has a mass that is not positive; using 1");
        b.warnedMass = true;
    }
    // Mass goes into the inertia and the kinematic flag into the colliders' roles, so a change of
    // either calls for a rebuild.
    if (rb.isKinematic != b.kinematic || rb.effectiveMass() != b.mass) {
        detach(b);
        b.kinematic = rb.isKinematic;
        b.mass = rb.effectiveMass();
    }
    if (rb.useGravity != b.gravity) {
        b.gravity = rb.useGravity;
        if (b.body) {
            b.body->setFlags(b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(b.gravity ? toBt(gravity_) : btVector3(0, 0, 0));
        }
    }
}

// The nearest body wins, beginning with the object itself. A Rigidbody without an entry is passed
// over, so its colliders can belong to one further up.
BodyEntry* World::ownerOf(const GameObject& o) const {
    for (const GameObject* g = &o; g; g = g->parent())
        for (Rigidbody* rb : g->getComponents<Rigidbody>())
            if (rb->entry_) return rb->entry_;
    return nullptr;
}

void World::warn(const ColliderEntry& e, const std::string& problem) const {
    log_.write("physics: " + std::string(e.collider->typeName()) + " on " +
               e.collider->gameObject().name() + " " + problem);
}

void World::syncCollider(ColliderEntry& e) {
    if (!e.ref) {  // destruction requested: out of every query until the flush frees it
        unplace(e);
        return;
    }
    const Collider& c = *e.collider;
    const GameObject& o = c.gameObject();
    BodyEntry* owner = ownerOf(o);
    const ColliderShape desc = c.shape();
    const bool trigger = c.isTrigger;
    const bool plane = desc.kind == ColliderShape::Kind::Plane;
    // Under a dynamic body, a solid box becomes a part, while a trigger or plane stands alone but
    // still records the owner.
    const bool part = owner && !owner->kinematic && !trigger && !plane;
    const bool kinematic = owner && owner->kinematic && !trigger && !plane;
    // Bullet's triangle mesh shapes cannot be used on dynamic bodies, so a mesh part becomes its
    // hull; static and kinematic meshes keep their triangles.
    const bool convex = part && desc.kind == ColliderShape::Kind::Mesh;
    const Vec3 scale = o.lossyScale();

    // A change in any input baked into the shape forces a new one. A failed build is remembered
    // too, so its warning is not logged at every sync.
    if (!e.built || !(desc == e.builtFrom) || scale != e.builtScale || convex != e.builtConvex) {
        unplace(e);  // Bullet must let go of the old shape before it is freed
        std::string problem;
        e.shape = buildShape(desc, scale, convex, problem);
        if (!problem.empty()) warn(e, problem);
        e.builtFrom = desc;
        e.builtScale = scale;
        e.builtConvex = convex;
        e.built = true;
    }
    if (!e.shape.shape) {
        unplace(e);
        e.owner = owner;
        return;
    }
    const Placement want = part ? Placement::Part : Placement::Standalone;
    // A newly built shape lands here as well, since unplace left it Out.
    if (e.placement != want || e.owner != owner || e.trigger != trigger ||
        e.kinematic != kinematic || e.plane != plane) {
        // Must run before `owner` is overwritten: it removes the entry from the old owner's parts.
        unplace(e);
        e.owner = owner;
        e.trigger = trigger;
        e.kinematic = kinematic;
        e.plane = plane;
        place(e, want);
        return;
    }
    if (e.placement == Placement::Standalone) {
        poseStandalone(e, true);
        return;
    }
    Vec3 p;
    Quat r;
    poseInBody(o, owner->rigidbody->gameObject(), desc.center, p, r);
    // The part moved relative to its body, so the body's shape is stale; detach marks the body
    // dirty and sync rebuilds it afterwards.
    if (p != e.partPosition || r != e.partRotation) {
        detach(*owner);
        e.partPosition = p;
        e.partRotation = r;
    }
}

void World::place(ColliderEntry& e, Placement where) {
    if (where == Placement::Part) {
        e.placement = Placement::Part;
        e.owner->parts.push_back(&e);
        detach(*e.owner);
        poseInBody(e.collider->gameObject(), e.owner->rigidbody->gameObject(), e.builtFrom.center,
                   e.partPosition, e.partRotation);
        return;
    }
    std::unique_ptr<btCollisionObject> obj;
    if (e.kinematic) {
        // A kinematic rigid body: Bullet works out its velocity from its moves, so it pushes.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.shape.get());
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        obj = std::move(body);
    } else {
        obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(e.shape.shape.get());
        if (e.trigger)
            obj->setCollisionFlags(obj->getCollisionFlags() |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    obj->setActivationState(DISABLE_DEACTIVATION);
    // Set before the object enters the world, because adding it can already call PairFilter, which
    // reads the tag and pointer.
    obj->setUserPointer(&e);
    obj->setUserIndex(kColliderTag);
    e.object = std::move(obj);
    e.placement = Placement::Standalone;
    poseStandalone(e, false);
    // Without this, a kinematic body's first step would take the way from the origin to here as
    // motion and give it a false velocity.
    e.object->setInterpolationWorldTransform(e.object->getWorldTransform());
    if (auto* body = btRigidBody::upcast(e.object.get()))
        world_->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    else
        world_->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter,
                                   btBroadphaseProxy::AllFilter);
}

void World::unplace(ColliderEntry& e) {
    if (e.placement == Placement::Standalone && e.object) {
        world_->removeCollisionObject(e.object.get());
        e.object.reset();
    } else if (e.placement == Placement::Part && e.owner) {
        detach(*e.owner);
        std::erase(e.owner->parts, &e);
    }
    e.placement = Placement::Out;
}

bool World::poseStandalone(ColliderEntry& e, bool updateAabb) {
    const GameObject& o = e.collider->gameObject();
    const Quat r = o.rotation();
    // The offset is already scaled, so only rotation is applied: an unturned object at y 1 with
    // offset y 0.5 gives y 1.5.
    const Vec3 p = o.position() + r * e.shape.offset;
    // An object not yet in the broadphase is written even if its pose equals the last one
    // remembered, because the Bullet object itself is new.
    if (p == e.placedPosition && r == e.placedRotation && e.object->getBroadphaseHandle())
        return false;
    e.placedPosition = p;
    e.placedRotation = r;
    e.object->setWorldTransform(toBt(p, r));
    if (updateAabb && e.object->getBroadphaseHandle()) world_->updateSingleAabb(e.object.get());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Dynamic bodies.

void World::detach(BodyEntry& b) {
    // Can be called repeatedly: only a body in the world is removed. The Bullet body and compound
    // stay allocated until rebuild.
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    b.dirty = true;
}

void World::rebuild(BodyEntry& b) {
    detach(b);
    b.body.reset();
    b.compound.reset();
    b.dirty = false;
    if (b.kinematic) return;  // its colliders stand on their own and follow the object

    btCollisionShape* shape = nullptr;
    if (b.parts.empty()) {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    } else if (b.parts.size() == 1 && b.parts[0]->partPosition == Vec3{} &&
               b.parts[0]->partRotation == Quat{}) {
        shape = b.parts[0]->shape.shape.get();
    } else {
        // Children are added in part order, which colliderAt relies on to turn a child index into
        // a collider.
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (ColliderEntry* p : b.parts)
            compound->addChildShape(toBt(p->partPosition, p->partRotation), p->shape.shape.get());
        shape = compound.get();
        b.compound = std::move(compound);
    }
    btVector3 inertia(0, 0, 0);
    // With no parts the inertia stays zero, which Bullet stores as zero inverse inertia, so torque
    // does not turn the body.
    if (!b.parts.empty()) shape->calculateLocalInertia(b.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyTag);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    // The flag must be set before addRigidBody, which otherwise gives the body the world's
    // gravity.
    b.body->setFlags(b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);

    const GameObject& o = b.rigidbody->gameObject();
    b.writtenPosition = o.position();
    b.writtenRotation = o.rotation();
    const btTransform t = toBt(b.writtenPosition, b.writtenRotation);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
    if (!b.gravity) b.body->setGravity(btVector3(0, 0, 0));
    // The component holds the velocities, so a rebuild in mid-motion does not stop the body.
    b.body->setLinearVelocity(toBt(b.rigidbody->velocity_));
    b.body->setAngularVelocity(toBt(b.rigidbody->angularVelocity_));
    b.inWorld = true;
}

void World::syncBodyPose(BodyEntry& b) {
    if (!b.inWorld) return;
    const GameObject& o = b.rigidbody->gameObject();
    const Vec3 p = o.position();
    const Quat r = o.rotation();
    // The written pose is stored as the object reports it, so exact equality means it has not
    // moved since.
    if (p == b.writtenPosition && r == b.writtenRotation) return;
    // Someone placed the object: the body goes there, keeping its velocity.
    const btTransform t = toBt(p, r);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    world_->updateSingleAabb(b.body.get());
    b.writtenPosition = p;
    b.writtenRotation = r;
}

void World::step(float dt) {
    for (auto& b : bodies_) {
        Rigidbody& rb = *b->rigidbody;
        if (b->inWorld) {
            btRigidBody& body = *b->body;
            body.setLinearVelocity(toBt(rb.velocity_));
            body.setAngularVelocity(toBt(rb.angularVelocity_));
            body.applyCentralForce(toBt(rb.force_));
            // Drag as a factor of 1 / (1 + drag * dt) per step, in Bullet's damping form.
            auto damping = [dt](float drag) {
                if (!(drag > 0) || !(dt > 0)) return 0.0f;
                // Bullet multiplies velocity by (1 - damping)^dt, so the wanted factor is raised
                // to 1 / dt. With drag 1 and dt 0.5 the factor is 0.667, damping is 1 - 0.667^2 =
                // 0.556, and Bullet's 0.444^0.5 gives 0.667 back.
                return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
            };
            body.setDamping(damping(rb.drag), damping(rb.angularDrag));
        }
        rb.force_ = {};  // a force lasts one step, applied or not
    }
    // Zero substeps makes Bullet take one step of exactly dt, with no leftover time or
    // interpolation.
    world_->stepSimulation(dt, 0, dt);
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        Rigidbody& rb = *b->rigidbody;
        const btRigidBody& body = *b->body;
        GameObject& o = rb.gameObject();
        o.setPosition(fromBt(body.getWorldTransform().getOrigin()));
        o.setRotation(fromBt(body.getWorldTransform().getRotation()));
        // Read back from the object, not from Bullet: going through a parent's transform may
        // round, and syncBodyPose would take the difference for a move.
        b->writtenPosition = o.position();
        b->writtenRotation = o.rotation();
        rb.velocity_ = fromBt(body.getLinearVelocity());
        rb.angularVelocity_ = fromBt(body.getAngularVelocity());
    }
    // Colliders on or under moved objects follow them before anything is asked.
    for (auto& e : colliders_)
        if (e->placement == Placement::Standalone) poseStandalone(*e, false);
    world_->updateAabbs();
}

// ---------------------------------------------------------------------------------------------
// Lookups for Bullet's callbacks.

const ColliderEntry* World::colliderOf(const btCollisionObject& o) {
    return o.getUserIndex() == kColliderTag ? static_cast<const ColliderEntry*>(o.getUserPointer())
                                            : nullptr;
}

const BodyEntry* World::bodyOf(const btCollisionObject& o) {
    return o.getUserIndex() == kBodyTag ? static_cast<const BodyEntry*>(o.getUserPointer())
                                        : nullptr;
}

bool World::unrelated(const btCollisionObject& a, const btCollisionObject& b) {
    const ColliderEntry* ca = colliderOf(a);
    const ColliderEntry* cb = colliderOf(b);
    const BodyEntry* ba = bodyOf(a);
    const BodyEntry* bb = bodyOf(b);
    if ((ba && ba->parts.empty()) || (bb && bb->parts.empty())) return false;
    // A standalone collider counts under its owner, so a plane on a body's child never hits that
    // body.
    const BodyEntry* ownerA = ca ? ca->owner : ba;
    const BodyEntry* ownerB = cb ? cb->owner : bb;
    if (ownerA && ownerA == ownerB) return false;
    const GameObject* oa = ca   ? &ca->collider->gameObject()
                           : ba ? &ba->rigidbody->gameObject()
                                : nullptr;
    const GameObject* ob = cb   ? &cb->collider->gameObject()
                           : bb ? &bb->rigidbody->gameObject()
                                : nullptr;
    // Also stops two ownerless colliders on one object from meeting each other.
    return oa != ob;
}

Collider* World::colliderAt(const btCollisionObject& o, int child) {
    if (const ColliderEntry* e = colliderOf(o)) return e->collider;
    const BodyEntry* b = bodyOf(o);
    if (!b || b->parts.empty()) return nullptr;
    // A lone part used directly has no compound, and a child outside the range falls back to the
    // first part.
    if (b->compound && child >= 0 && child < static_cast<int>(b->parts.size()))
        return b->parts[static_cast<std::size_t>(child)]->collider;
    return b->parts.front()->collider;
}

}  // namespace pl::detail
