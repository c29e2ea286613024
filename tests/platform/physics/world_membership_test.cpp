/*
 * Checks which colliders and bodies the physics world holds as objects are hidden, switched,
 * copied, reparented under a body or destroyed. Rays show whether a shape can be found, and the
 * collider and body counts show what is registered. Several checks deliberately run before any
 * step, because hiding, disabling and destroying must affect queries at once. The last test builds
 * its own engine, to cover components that live before a Physics service exists.
 */
#include "platform/core/log.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace pl;
using pl::test::expectNear;
using pl::test::PhysicsTest;

class Membership : public PhysicsTest {
  protected:
    // Aims along +z by default, so a target at z 10 is found from a start with the same x and y.
    // The hit's details are dropped; tests that need the object or distance call raycast
    // themselves.
    bool hitsAt(Vec3 from, Vec3 dir = {0, 0, 1}) {
        RaycastHit hit;
        return physics.raycast({from, dir}, hit);
    }
};

TEST_F(Membership, CollidersComeAndGoWithTheirObjectsAndThemselves) {
    auto& o = object("target", {0, 0, 10});
    auto& c = box(o);
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_TRUE(hitsAt({0, 0, 0}));
    // No step runs between these switches and their checks: membership has to change within the
    // call.
    o.setActive(false);
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_FALSE(hitsAt({0, 0, 0}));
    o.setActive(true);
    EXPECT_TRUE(hitsAt({0, 0, 0}));
    c.setEnabled(false);
    EXPECT_FALSE(hitsAt({0, 0, 0}));
    c.setEnabled(true);
    EXPECT_TRUE(hitsAt({0, 0, 0}));

    engine.destroy(c);
    EXPECT_FALSE(hitsAt({0, 0, 0})) << "a collider being destroyed is no longer hit";
    // The count is read only after a step, whereas the ray above must already miss right after
    // destroy.
    steps(1);
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_NE(engine.find("target"), nullptr) << "the object itself stays";
}

TEST_F(Membership, ADestroyedPartOfABodyIsNoLongerHit) {
    auto& root = object("root", {0, 0, 10});
    body(root, 1, false);
    auto& a = object("a", {-2, 0, 10}, &root);
    box(a);
    auto& b = object("b", {2, 0, 10}, &root);
    box(b);
    EXPECT_TRUE(hitsAt({2, 0, 0}));
    // The box left behind belongs to the same body, so removing this one must not take its sibling
    // out of queries.
    engine.destroy(b);
    EXPECT_FALSE(hitsAt({2, 0, 0})) << "gone from queries before the end-of-frame flush";
    EXPECT_TRUE(hitsAt({-2, 0, 0}));
    steps(1);
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_TRUE(hitsAt({-2, 0, 0}));
}

TEST_F(Membership, HiddenParentKeepsChildCollidersOut) {
    auto& parent = object("parent");
    // Hidden before the child gets its collider, so this covers a collider that starts outside the
    // world rather than one that is taken out.
    parent.setActive(false);
    auto& child = object("child", {0, 0, 10}, &parent);
    box(child);
    EXPECT_EQ(physics.colliderCount(), 0u);
    parent.setActive(true);
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_TRUE(hitsAt({0, 0, 0}));
}

TEST_F(Membership, TemplateCopiesJoinOnTheirOwnAndStartAtRest) {
    auto& original = object("bubble", {0, 0, 0});
    sphere(original, 0.5f);
    auto& rb = body(original, 1, false);
    // Set before instantiate, so the copy can be checked for them: mass and drag carry over, the
    // velocity does not.
    rb.mass = 3;
    rb.drag = 0.5f;
    rb.setVelocity({1, 0, 0});
    GameObject& copy = engine.instantiate(original);
    // Moved well clear of the original, so the ray at y 10 can meet only the copy.
    copy.setPosition({0, 10, 0});
    copy.setLocalScale(copy.localScale() * 0.4f);  // scaled after it joined, as the shooter does
    EXPECT_EQ(physics.colliderCount(), 2u);
    EXPECT_EQ(physics.bodyCount(), 2u);
    auto* copyBody = copy.getComponent<Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_EQ(copyBody->mass, 3);
    EXPECT_EQ(copyBody->drag, 0.5f);
    EXPECT_EQ(copyBody->velocity(), Vec3{}) << "a copy starts at rest";
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({{0, 10, -5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.object.get(), &copy);
    // The radius becomes 0.5 * 0.4 = 0.2, so a ray starting 5 away from the centre stops at 4.8.
    EXPECT_NEAR(hit.distance, 5 - 0.2f, 1e-3f) << "the radius shrank with the scale";
    // Drag divides the velocity before the move: with a step of 0.02 it is 1 / 1.01 = 0.990,
    // giving x = 0.0198 rather than 0.02.
    expectNear(original.position(), {dt() / (1 + 0.5f * dt()), 0, 0}, 1e-5f,
               "the original keeps moving");
}

TEST_F(Membership, ABodyTakesItsChildrensCollidersAndGivesThemBack) {
    auto& root = object("root", {0, 0, 0});
    auto& arm = object("arm", {2, 0, 0}, &root);
    box(arm);
    // Added after the arm's box already stands in the world, so the body has to take over an
    // existing collider from a child.
    auto& rb = body(root);
    steps(10);
    EXPECT_LT(arm.position().y, -0.05f) << "the child's collider falls with the body";
    EXPECT_NEAR(arm.localPosition().x, 2, 1e-5f) << "children keep their place on the body";

    rb.setEnabled(false);  // the collider stands on its own again, where it is
    // Read after the body is disabled and before more steps, so any later drift shows against it.
    const Vec3 stop = arm.position();
    steps(10);
    expectNear(arm.position(), stop, 1e-6f, "no body, no fall");
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({{2, stop.y, -5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.object.get(), &arm);
}

TEST_F(Membership, ABodyWithoutCollidersStillFalls) {
    auto& o = object("dust", {0, 5, 0});
    auto& rb = body(o);
    steps(10);
    EXPECT_LT(o.position().y, 5.0f);
    EXPECT_LT(rb.velocity().y, -0.9f);
    RaycastHit hit;
    // The ray passes straight down through the object's position; with no collider there is
    // nothing to hit, though the body is simulated.
    EXPECT_FALSE(physics.raycast({{0, 10, 0}, {0, -1, 0}}, hit));
}

TEST_F(Membership, BadSettingsAreLoggedAndLeftOut) {
    LogCapture log(engine.log());
    auto& o = object("ball", {0, 0, 10});
    sphere(o, -1);
    auto& m = object("mesh", {0, 0, 20});
    // Two vertices allow only indices 0 and 1, so the 7 makes the sole triangle unusable.
    m.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7});
    auto& heavy = object("weightless", {0, 0, 30});
    sphere(heavy);
    auto& rb = body(heavy, 0);
    // Without gravity the sphere stays on the z axis, where the ray below looks for it.
    rb.useGravity = false;
    steps(1);
    EXPECT_TRUE(log.has("physics: SphereCollider on ball has a radius that is not positive"));
    EXPECT_TRUE(log.contains("physics: MeshCollider on mesh has no usable triangles"));
    EXPECT_TRUE(
        log.has("physics: Rigidbody on weightless has a mass that is not positive; using 1"));
    // An impulse changes velocity by impulse / mass at once, with no step needed: 2 / 1 = 2.
    rb.addForce({2, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(rb.velocity().x, 2) << "mass 1 stands in";
    RaycastHit hit;
    // The ray would reach the ball at z 10 and the mesh at z 20 first, so hitting the object at z
    // 30 shows both were left out.
    ASSERT_TRUE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.object.get(), &heavy) << "only the usable collider is hit";
}

TEST(PhysicsMissing, CollidersWithoutTheServiceSayHowToFixIt) {
    Engine engine;
    engine.log().setStderr(false);
    LogCapture log(engine.log());
    auto& o = engine.createObject("lonely");
    o.addComponent<BoxCollider>();
    // With no world to act on, the impulse must still be kept in the component's own velocity,
    // which is read back below.
    o.addComponent<Rigidbody>().addForce({1, 0, 0}, ForceMode::Impulse);
    engine.frame(0.02f);
    EXPECT_TRUE(log.contains("physics: BoxCollider on lonely has no Physics service"));
    EXPECT_TRUE(log.contains("physics: Rigidbody on lonely has no Physics service"));
    EXPECT_EQ(o.getComponent<Rigidbody>()->velocity().x, 1);

    // A service added late takes in what is already live.
    Physics& physics = engine.addSystemService(std::make_unique<Physics>(engine));
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_EQ(physics.bodyCount(), 1u);
    // The earlier frame had no physics to move the object, so x comes from this frame alone: 1 *
    // 0.02 = 0.02.
    engine.frame(0.02f);
    EXPECT_NEAR(o.position().x, 0.02f, 1e-5f) << "the body moves with its velocity";
    EXPECT_LT(o.getComponent<Rigidbody>()->velocity().y, 0) << "and falls";
}
