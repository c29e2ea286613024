#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

using namespace pl;
using pl::test::expectNear;
using pl::test::PhysicsTest;

class Bodies : public PhysicsTest {};

TEST_F(Bodies, ImpulseChangesVelocityAtOnceByImpulseOverMass) {
    auto& o = object("ball", {0, 0, 0});
    sphere(o);
    auto& rb = body(o, 2, false);
    rb.addForce({4, 0, -6}, ForceMode::Impulse);
    expectNear(rb.velocity(), {2, 0, -3}, 1e-6f, "before any step");
    steps(1);
    expectNear(rb.velocity(), {2, 0, -3}, 1e-5f, "kept");
    expectNear(o.position(), Vec3{2, 0, -3} * dt(), 1e-5f, "moved one step");
    rb.addForce({1, 0, 0}, ForceMode::VelocityChange);
    expectNear(rb.velocity(), {3, 0, -3}, 1e-5f, "velocity change ignores mass");
}

TEST_F(Bodies, AForceActsForOneStepOnly) {
    auto& o = object("ball");
    sphere(o);
    auto& rb = body(o, 2, false);
    rb.addForce({10, 0, 0});
    EXPECT_EQ(rb.velocity(), Vec3{}) << "a force waits for the step";
    steps(1);
    const float v = 10.0f / 2 * dt();
    expectNear(rb.velocity(), {v, 0, 0}, 1e-5f, "after its step");
    expectNear(o.position(), {v * dt(), 0, 0}, 1e-6f);
    EXPECT_EQ(rb.pendingForce(), Vec3{});
    steps(3);
    expectNear(rb.velocity(), {v, 0, 0}, 1e-5f, "not applied again");

    rb.addForce({0, 3, 0}, ForceMode::Acceleration);
    rb.addForce({0, 3, 0}, ForceMode::Acceleration);  // forces of one step add up
    steps(1);
    EXPECT_NEAR(rb.velocity().y, 6 * dt(), 1e-5f) << "acceleration ignores mass";
}

TEST_F(Bodies, FallsUnderGravityStepByStep) {
    auto& o = object("ball", {0, 10, 0});
    sphere(o);
    auto& rb = body(o, 3);
    EXPECT_EQ(physics.gravity(), (Vec3{0, -9.81f, 0}));
    const int n = 50;
    steps(n);
    // Velocity first, then position, each step: y = y0 + g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(rb.velocity().y, -9.81f * dt() * n, 1e-3f);
    EXPECT_NEAR(o.position().y, 10 - 9.81f * dt() * dt() * n * (n + 1) / 2, 1e-3f);
    EXPECT_NEAR(o.position().x, 0, 1e-6f);
}

TEST_F(Bodies, GravityIsSettableAndCanBeIgnored) {
    physics.setGravity({0, 0, 2});
    auto& a = object("a", {0, 0, 0});
    sphere(a);
    auto& ra = body(a);
    auto& b = object("b", {5, 0, 0});
    sphere(b);
    auto& rbB = body(b, 1, false);
    steps(10);
    EXPECT_NEAR(ra.velocity().z, 2 * 10 * dt(), 1e-4f);
    EXPECT_EQ(rbB.velocity(), Vec3{});
    expectNear(b.position(), {5, 0, 0}, 1e-6f, "without gravity it rests");
    rbB.useGravity = true;  // switched on later
    steps(10);
    EXPECT_NEAR(rbB.velocity().z, 2 * 10 * dt(), 1e-4f);
}

TEST_F(Bodies, DragSlowsByOneOverOnePlusDragTimesStep) {
    auto& o = object("ball");
    sphere(o);
    auto& rb = body(o, 1, false);
    rb.drag = 5;
    rb.setVelocity({10, 0, 0});
    steps(1);
    EXPECT_NEAR(rb.velocity().x, 10 / (1 + 5 * dt()), 1e-3f);
}

TEST_F(Bodies, PoseIsWrittenBackToTheObject) {
    auto& floor = object("floor", {0, -0.5f, 0});
    box(floor, {20, 1, 20});
    auto& ball = object("ball", {0, 3, 0});
    sphere(ball, 0.5f);
    body(ball);
    steps(150);  // three seconds: it falls and settles on the floor's top at y 0
    EXPECT_NEAR(ball.position().y, 0.5f, 0.05f);

    auto& spinner = object("spinner", {10, 5, 0});
    box(spinner);
    auto& rb = body(spinner, 1, false);
    rb.angularDrag = 0;
    rb.setAngularVelocity({0, kPi, 0});  // half a turn per second about y
    steps(25);
    expectNear(spinner.forward(), {1, 0, 0}, 1e-3f, "a quarter turn in half a second");
    expectNear(rb.angularVelocity(), {0, kPi, 0}, 1e-4f);
}

TEST_F(Bodies, PoseIsWrittenIntoAParentsFrame) {
    auto& parent = object("parent", {100, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    auto& ball = object("ball", {100, 0, 0}, &parent);
    sphere(ball);
    auto& rb = body(ball, 1, false);
    rb.setVelocity({0, 0, 5});  // world +z
    steps(10);
    expectNear(ball.position(), {100, 0, 5 * 10 * dt()}, 1e-4f, "world position");
    expectNear(ball.localPosition(), {-5 * 10 * dt(), 0, 0}, 1e-4f, "local under the turn");
}

TEST_F(Bodies, PlacingTheObjectMovesTheBodyAndKeepsItsVelocity) {
    auto& o = object("ball");
    sphere(o);
    auto& rb = body(o, 1, false);
    rb.setVelocity({1, 0, 0});
    steps(5);
    o.setPosition({50, 7, 0});
    steps(1);
    expectNear(o.position(), {50 + dt(), 7, 0}, 1e-4f);
    expectNear(rb.velocity(), {1, 0, 0}, 1e-5f);
}

TEST_F(Bodies, KinematicBodiesFollowTheirObjectAndPushOthers) {
    auto& pusher = object("pusher", {0, 0, 0});
    box(pusher, {1, 1, 1});
    auto& kin = body(pusher);
    kin.isKinematic = true;
    kin.addForce({100, 0, 0});
    kin.addForce({100, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(kin.velocity(), Vec3{}) << "forces are ignored while kinematic";
    auto& ball = object("ball", {1.5f, 0, 0});
    sphere(ball, 0.5f);
    auto& rb = body(ball, 1, false);
    steps(5);
    expectNear(pusher.position(), {}, 1e-6f, "no gravity, no forces");
    for (int i = 0; i < 25; ++i) {  // sweep the pusher into the ball at 5 m/s
        pusher.setPosition(pusher.position() + Vec3{5 * dt(), 0, 0});
        steps(1);
    }
    EXPECT_NEAR(pusher.position().x, 2.5f, 1e-4f);
    EXPECT_GT(ball.position().x, 3.4f) << "pushed ahead of the pusher's face at 3";
    EXPECT_GT(rb.velocity().x, 1.0f);
}

TEST_F(Bodies, BodiesCollideWithEachOther) {
    auto& a = object("a", {0, 0, 0});
    sphere(a, 0.5f);
    auto& ra = body(a, 1, false);
    auto& b = object("b", {3, 0, 0});
    sphere(b, 0.5f);
    auto& rbB = body(b, 1, false);
    ra.setVelocity({5, 0, 0});
    steps(50);
    EXPECT_LT(a.position().x, b.position().x - 0.99f) << "they never pass through each other";
    EXPECT_GT(rbB.velocity().x, 1.0f) << "the struck ball moves off";
}

TEST_F(Bodies, SameSceneRunsTheSameTwice) {
    auto run = [] {
        Engine e;
        e.log().setStderr(false);
        e.addSystemService(std::make_unique<Physics>(e));
        auto& floor = e.createObject("floor");
        floor.setEulerAngles({0, 0, 10});
        floor.addComponent<PlaneCollider>();
        std::vector<GameObject*> balls;
        for (int i = 0; i < 12; ++i) {
            auto& o = e.createObject("ball");
            o.setPosition({e.random().range(-2.0f, 2.0f), 2.0f + i, e.random().range(-2.0f, 2.0f)});
            o.addComponent<SphereCollider>().radius = 0.4f;
            o.addComponent<Rigidbody>();
            balls.push_back(&o);
        }
        for (int i = 0; i < 120; ++i)
            e.frame(e.time().fixedDeltaTime());
        std::vector<float> out;
        for (GameObject* o : balls) {
            const Vec3 p = o->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    const auto first = run();
    EXPECT_EQ(first, run()) << "bit for bit";
}
