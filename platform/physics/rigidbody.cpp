/*
 * Collects the pushes given to a body and ties its lifetime in the simulation to being enabled.
 * Pushes either change the velocity at once or add up in force_ until a fixed step.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace pl {

// Motion, pending force and entry_ keep their defaults, so a copy never claims the original's
// place in the world.
Rigidbody::Rigidbody(const Rigidbody& o)
    : ComponentOf(o),
      mass(o.mass),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      drag(o.drag),
      angularDrag(o.angularDrag) {}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Stored as newtons so it sums with plain forces: 3 m/s² on mass 2 adds 6.
            force_ += force * effectiveMass();
            break;
        case ForceMode::Impulse:
            velocity_ += force / effectiveMass();
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
}

void Rigidbody::onEnabled() {
    if (Physics* p = Physics::of(engine())) {
        p->addBody(*this);
    } else if (!warnedNoPhysics_) {
        warnedNoPhysics_ = true;
        log("physics: Rigidbody on " + gameObject().name() +
            " has no Physics service to join; add one with engine.addSystemService");
    }
}

void Rigidbody::onDisabled() {
    // Null when the body never joined, as when no service existed on enabling.
    if (!entry_) return;
    if (Physics* p = Physics::of(engine())) p->removeBody(*this);
}

}  // namespace pl
