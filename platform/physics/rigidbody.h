#pragma once
// A rigid body: makes its object move under gravity, forces and contacts. Its shape is made of
// the colliders on its object and on children that have no body of their own. Physics writes
// the body's pose back to the object after every fixed step; setting the object's placement
// moves the body there (its velocity is kept). The centre of mass is the object's origin.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace pl {

namespace detail {
struct BodyEntry;
class World;
}  // namespace detail

enum class ForceMode : std::uint8_t {
    Force,           // newtons, applied during the next fixed step only
    Acceleration,    // metres per second squared, for the next fixed step, mass ignored
    Impulse,         // newton-seconds: velocity changes at once by impulse / mass
    VelocityChange,  // metres per second: velocity changes at once, mass ignored
};

class Rigidbody : public ComponentOf<Rigidbody> {
    PL_COMPONENT("Rigidbody");

  public:
    float mass = 1;             // kilograms; a value of 0 or less counts as 1
    bool useGravity = true;     // falls with the world's gravity
    bool isKinematic = false;   // moved only by its object's placement; pushes dynamic bodies
    float drag = 0;             // linear damping per second (0: none)
    float angularDrag = 0.05f;  // angular damping per second

    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);  // copies the settings; the copy starts at rest

    // Metres per second, world space.
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v) { velocity_ = v; }
    // Radians per second about world axes.
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 w) { angularVelocity_ = w; }

    // Pushes the body through its centre of mass (see ForceMode). Ignored while kinematic.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    // The force gathered for the next fixed step, in newtons.
    Vec3 pendingForce() const { return force_; }
    // The mass the simulation uses: `mass`, or 1 when that is not positive.
    float effectiveMass() const { return mass > 0 ? mass : 1.0f; }

    // Joins the physics world; leaves it, and its colliders then stand on their own.
    void onEnabled() override;
    void onDisabled() override;

  private:
    friend class detail::World;
    Vec3 velocity_, angularVelocity_, force_;
    detail::BodyEntry* entry_ = nullptr;  // set while the body is in a physics world
    bool warnedNoPhysics_ = false;
};

}  // namespace pl
