#include <cmath>

#include "platform/render/camera.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace pl;
using pl::test::expectNear;
using pl::test::PhysicsTest;

namespace {

constexpr float kTol = 1e-4f;

struct RayCase {
    const char* name;
    void (*build)(Engine&);  // puts one collider in the scene
    Ray ray;
    bool hit;
    Vec3 point;
    Vec3 normal;
    float distance;
};

// A 2x2x2 box whose near face is 9 units ahead.
void plainBox(Engine& e) {
    auto& o = e.createObject("target");
    o.setPosition({0, 0, 10});
    o.addComponent<BoxCollider>().size = {2, 2, 2};
}

// A box turned a quarter about y, stretched along its own x and moved off its centre: it spans
// x 4.5..5.5 and z -2..0 in the world.
void turnedBox(Engine& e) {
    auto& o = e.createObject("target");
    o.setPosition({5, 0, 0});
    o.setLocalScale({2, 1, 1});
    o.setEulerAngles({0, 90, 0});
    auto& c = o.addComponent<BoxCollider>();
    c.center = {0.5f, 0, 0};
}

// Radius 0.5 at scale (1, 2, 1) is radius 1; the centre (0, 1, 0) scaled lands at y 7.
void scaledSphere(Engine& e) {
    auto& o = e.createObject("target");
    o.setPosition({0, 5, 0});
    o.setLocalScale({1, 2, 1});
    o.addComponent<SphereCollider>().center = {0, 1, 0};
}

void floorPlane(Engine& e) {
    auto& o = e.createObject("target");
    o.setPosition({0, -2, 0});
    o.addComponent<PlaneCollider>();
}

// Rolled a quarter about z: the plane's normal lies along x, through x = 3.
void wallPlane(Engine& e) {
    auto& o = e.createObject("target");
    o.setPosition({3, 0, 0});
    o.setEulerAngles({0, 0, 90});
    o.addComponent<PlaneCollider>();
}

// A unit quad of two triangles, scaled to 4x4, standing 4 units ahead.
void quadMesh(Engine& e) {
    auto& o = e.createObject("target");
    o.setPosition({0, 0, 4});
    o.setLocalScale({2, 2, 1});
    o.addComponent<MeshCollider>().setMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}},
                                           {0, 1, 2, 0, 2, 3});
}

// A sphere of radius 1 ten units ahead.
void farSphere(Engine& e) {
    auto& o = e.createObject("target");
    o.setPosition({0, 0, 10});
    o.addComponent<SphereCollider>().radius = 1;
}

const float kDiag = std::sqrt(0.5f);

const RayCase kCases[] = {
    {"box front face", plainBox, {{0, 0, 0}, {0, 0, 1}}, true, {0, 0, 9}, {0, 0, -1}, 9},
    {"box hit off axis",
     plainBox,
     {{0.5f, -0.5f, 0}, {0, 0, 1}},
     true,
     {0.5f, -0.5f, 9},
     {0, 0, -1},
     9},
    {"box from behind", plainBox, {{0, 0, 20}, {0, 0, -1}}, true, {0, 0, 11}, {0, 0, 1}, 9},
    {"ray starting inside the box", plainBox, {{0, 0, 10}, {0, 0, 1}}, false, {}, {}, 0},
    {"box passes beside", plainBox, {{1.1f, 0, 0}, {0, 0, 1}}, false, {}, {}, 0},
    {"box pointing away", plainBox, {{0, 0, 0}, {0, 0, -1}}, false, {}, {}, 0},
    {"turned scaled box",
     turnedBox,
     {{0, 0, -1}, {1, 0, 0}},
     true,
     {4.5f, 0, -1},
     {-1, 0, 0},
     4.5f},
    {"turned box, end face", turnedBox, {{5, 0, 5}, {0, 0, -1}}, true, {5, 0, 0}, {0, 0, 1}, 5},
    {"turned box misses where unturned would hit",
     turnedBox,
     {{6.5f, 0, -10}, {0, 0, 1}},
     false,
     {},
     {},
     0},
    {"scaled sphere", scaledSphere, {{0, 0, 0}, {0, 1, 0}}, true, {0, 6, 0}, {0, -1, 0}, 6},
    {"sphere from the side", farSphere, {{-5, 0, 10}, {1, 0, 0}}, true, {-1, 0, 10}, {-1, 0, 0}, 4},
    {"sphere: inside its box, outside itself",
     farSphere,
     {{0.8f, 0.8f, 0}, {0, 0, 1}},
     false,
     {},
     {},
     0},
    {"floor plane, slanted ray",
     floorPlane,
     {{0, 0, 0}, {0, -kDiag, kDiag}},
     true,
     {0, -2, 2},
     {0, 1, 0},
     2 * std::sqrt(2.0f)},
    {"floor plane from below",
     floorPlane,
     {{0, -5, 0}, {0, 1, 0}},
     true,
     {0, -2, 0},
     {0, -1, 0},
     3},
    {"floor plane far away",
     floorPlane,
     {{0, 0, 0}, {0, -0.001f, 1}},
     true,
     {0, -2, 2000},
     {0, 1, 0},
     2000.001f},
    {"floor plane, ray upward", floorPlane, {{0, 0, 0}, {0, 1, 0}}, false, {}, {}, 0},
    {"wall plane", wallPlane, {{0, 1, 1}, {1, 0, 0}}, true, {3, 1, 1}, {-1, 0, 0}, 3},
    {"mesh quad", quadMesh, {{1.5f, 1.5f, 0}, {0, 0, 1}}, true, {1.5f, 1.5f, 4}, {0, 0, -1}, 4},
    {"mesh quad from behind",
     quadMesh,
     {{-1.5f, 0, 9}, {0, 0, -1}},
     true,
     {-1.5f, 0, 4},
     {0, 0, 1},
     5},
    {"mesh quad, outside its scaled edge", quadMesh, {{2.5f, 0, 0}, {0, 0, 1}}, false, {}, {}, 0},
};

class RaycastCases : public ::testing::TestWithParam<RayCase> {};

TEST_P(RaycastCases, HitsWhereTheShapeIs) {
    const RayCase& c = GetParam();
    Engine engine;
    engine.log().setStderr(false);
    Physics& physics = engine.addSystemService(std::make_unique<Physics>(engine));
    c.build(engine);
    RaycastHit hit;
    const Ray ray{c.ray.origin, c.ray.direction.normalized()};
    ASSERT_EQ(physics.raycast(ray, hit), c.hit);
    if (!c.hit) return;
    expectNear(hit.point, c.point, kTol * std::max(1.0f, c.distance / 100), "point");
    expectNear(hit.normal, c.normal, kTol, "normal");
    EXPECT_NEAR(hit.distance, c.distance, kTol * std::max(1.0f, c.distance / 100));
    GameObject* target = engine.find("target");
    EXPECT_EQ(hit.object.get(), target);
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(&hit.collider->gameObject(), target);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RaycastCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace

class Raycast : public PhysicsTest {};

TEST_F(Raycast, NearestColliderWinsAndTheLimitCuts) {
    auto& far = object("far", {0, 0, 10});
    box(far, {2, 2, 2});
    auto& near = object("near", {0, 0, 5});
    auto& nearCollider = sphere(near, 0.5f);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider.get(), &nearCollider);
    EXPECT_NEAR(hit.distance, 4.5f, kTol);

    near.setActive(false);
    ASSERT_TRUE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.object.get(), &far);
    EXPECT_FALSE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit, 8.9f)) << "the face is at 9";
    EXPECT_TRUE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit, 9.1f));
}

TEST_F(Raycast, TriggersCountUnlessAskedNotTo) {
    auto& solid = object("solid", {0, 0, 10});
    box(solid);
    auto& gate = object("gate", {0, 0, 5});
    box(gate).isTrigger = true;
    auto& floor = object("floor", {0, -1, 0});
    floor.addComponent<PlaneCollider>().isTrigger = true;

    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.object.get(), &gate);
    ASSERT_TRUE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit, Physics::kNoLimit, false));
    EXPECT_EQ(hit.object.get(), &solid);
    ASSERT_TRUE(physics.raycast({{0, 0, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.object.get(), &floor);
    EXPECT_FALSE(physics.raycast({{0, 0, 0}, {0, -1, 0}}, hit, Physics::kNoLimit, false));
}

TEST_F(Raycast, SeesObjectsWhereTheyAreNowWithoutAStep) {
    auto& target = object("target", {0, 0, 10});
    box(target);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
    target.setPosition({0, 0, 20});  // moved by code, no fixed step in between
    ASSERT_TRUE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, kTol);
    target.setLocalScale({1, 1, 4});  // grown after it joined
    ASSERT_TRUE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 18.0f, kTol);
    target.getComponent<BoxCollider>()->size = {1, 1, 0.5f};  // settings changed after joining
    ASSERT_TRUE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.distance, 19.0f, kTol);
}

TEST_F(Raycast, ReportsWhichColliderOfABodyWasHit) {
    auto& root = object("root", {0, 0, 10});
    body(root, 1, false);
    auto& left = object("left", {-3, 0, 10}, &root);
    auto& leftBox = box(left);
    auto& right = object("right", {3, 0, 10}, &root);
    auto& rightBall = sphere(right, 1);
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(physics.raycast({{3, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider.get(), &rightBall);
    EXPECT_EQ(hit.object.get(), &right);
    EXPECT_NEAR(hit.distance, 9.0f, kTol);
    ASSERT_TRUE(physics.raycast({{-3, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider.get(), &leftBox);
    EXPECT_FALSE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit)) << "nothing between the parts";
}

TEST_F(Raycast, FromACameraThroughTheScreen) {
    auto& cam = object("camera", {0, 1, -10});
    auto& camera = cam.addComponent<Camera>();
    auto& wall = object("wall", {0, 0, 0.5f});
    box(wall, {100, 100, 1});  // its face toward the camera lies at z = 0
    const Screen& s = engine.screen();

    RaycastHit hit;
    ASSERT_TRUE(physics.raycastFromScreen(camera, {s.width / 2.0f, s.height / 2.0f}, hit));
    expectNear(hit.point, {0, 1, 0}, kTol, "centre");
    EXPECT_NEAR(hit.distance, 10 - camera.nearClip, kTol) << "counted from the near plane";
    EXPECT_EQ(hit.object.get(), &wall);

    // The top edge of the screen is half the vertical field of view above the axis.
    ASSERT_TRUE(physics.raycastFromScreen(camera, {s.width / 2.0f, float(s.height)}, hit));
    const float up = 10 * std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
    expectNear(hit.point, {0, 1 + up, 0}, kTol, "top edge");

    cam.setEulerAngles({0, 180, 0});  // turned away from the wall
    EXPECT_FALSE(physics.raycastFromScreen(camera, {s.width / 2.0f, s.height / 2.0f}, hit));
}

TEST_F(Raycast, EmptyWorldAndBadRaysMiss) {
    RaycastHit hit;
    EXPECT_FALSE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    auto& target = object("target", {0, 0, 10});
    box(target);
    EXPECT_FALSE(physics.raycast({{0, 0, 0}, {0, 0, 0}}, hit)) << "no direction";
    EXPECT_FALSE(physics.raycast({{NAN, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_FALSE(physics.raycast({{0, 0, 0}, {0, 0, 1}}, hit, -1));
    ASSERT_TRUE(physics.raycast({{0, 0, 0}, {0, 0, 7}}, hit)) << "a long direction is scaled";
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
}
