/*
 * Drives real simulation steps and checks when trigger contacts are reported, to whom, and with
 * what contents. Objects carry probes that record contacts as they begin, and a test compares the
 * recorded counts after stepping. Moves, switches and destructions are made between steps, so an
 * expected count is cumulative: it covers the contacts begun since the probe was added, not those
 * still open. Geometry is chosen so that shapes clearly touch or clearly miss, which ties a wrong
 * count to the rule under test.
 */
#include "tests/platform/physics/physics_fixture.h"

using namespace pl;
using pl::test::PhysicsTest;
using pl::test::TriggerProbe;

class Triggers : public PhysicsTest {
  protected:
    // A static sphere with a probe, tagged.
    GameObject& ball(const std::string& name, Vec3 at, float radius, bool trigger,
                     const std::string& tag) {
        // No body is added here, so gravity never moves a ball; a test moves it with setPosition.
        auto& o = object(name, at);
        o.setTag(tag);
        sphere(o, radius).isTrigger = trigger;
        o.addComponent<TriggerProbe>();
        return o;
    }
    // Works only on an object that already carries a probe, as the lookup is dereferenced
    // directly. With several probes on one object, hold references to them instead.
    static std::size_t heard(const GameObject& o) {
        return o.getComponent<TriggerProbe>()->contacts.size();
    }
};

TEST_F(Triggers, BeginReachesBothSidesOnceWithTheOtherColliderAndTag) {
    auto& ground = object("ground", {0, 0, 0});
    ground.setTag("ground");
    auto& groundBox = box(ground, {10, 1, 10});
    groundBox.isTrigger = true;
    auto& groundProbe = ground.addComponent<TriggerProbe>();
    auto& second = ground.addComponent<TriggerProbe>();  // every component of the object hears

    auto& stone = object("stone", {0, 3, 0});
    stone.setTag("thrown");
    auto& stoneBall = sphere(stone, 0.25f);
    body(stone);
    auto& stoneProbe = stone.addComponent<TriggerProbe>();

    steps(20);  // falls ~1.9 units: not yet at the trigger's top (y 0.5, the ball's edge 2.75)
    EXPECT_TRUE(groundProbe.contacts.empty());
    steps(100);  // falls into and through the trigger (no push back)
    EXPECT_LT(stone.position().y, -1.0f) << "a trigger does not hold anything up";

    // ASSERT rather than EXPECT, because contacts[0] is read below and indexing an empty vector is
    // undefined.
    ASSERT_EQ(groundProbe.contacts.size(), 1u) << "once, however long it overlapped";
    EXPECT_EQ(second.contacts.size(), 1u);
    ASSERT_EQ(stoneProbe.contacts.size(), 1u);
    const TriggerContact& toGround = groundProbe.contacts[0];
    EXPECT_EQ(toGround.other.get(), &stone);
    EXPECT_EQ(toGround.otherCollider.get(), &stoneBall);
    EXPECT_EQ(toGround.otherTag, "thrown");
    const TriggerContact& toStone = stoneProbe.contacts[0];
    EXPECT_EQ(toStone.other.get(), &ground);
    EXPECT_EQ(toStone.otherCollider.get(), &groundBox);
    EXPECT_EQ(toStone.otherTag, "ground");
}

TEST_F(Triggers, BoundingBoxesOverlappingIsNotEnough) {
    // Radius 1 each, 2.26 apart: their boxes overlap, the spheres do not.
    auto& a = ball("a", {0, 0, 0}, 1, true, "left");
    // On x and y this ball's box spans 0.6 to 2.6 and the other's -1 to 1, a shared 0.4 on both
    // axes, while the centres lie farther apart than the radii's sum of 2.
    auto& b = ball("b", {1.6f, 1.6f, 0}, 1, false, "right");
    steps(5);
    EXPECT_EQ(heard(a), 0u);
    EXPECT_EQ(heard(b), 0u);

    b.setPosition({2.01f, 0, 0});  // a hair apart: within Bullet's contact margin, not touching
    steps(2);
    EXPECT_EQ(heard(a), 0u);

    b.setPosition({1.2f, 1.2f, 0});  // 1.70 apart: really overlapping now
    steps(1);
    ASSERT_EQ(heard(a), 1u);
    ASSERT_EQ(heard(b), 1u);
    EXPECT_EQ(a.getComponent<TriggerProbe>()->contacts[0].otherTag, "right");
    EXPECT_EQ(b.getComponent<TriggerProbe>()->contacts[0].otherTag, "left");
}

// The box's half side is 1, so turned by 45 degrees its corners reach 1.41 along x and z, but its
// faces stay 1 from the centre along the diagonals. The pebble at (1.2, 1.2) is inside those
// bounds yet 1.70 out along a diagonal, leaving 0.5 between its edge and the face.
TEST_F(Triggers, TurnedBoxIsTestedByItsShapeNotItsBounds) {
    auto& gate = object("gate");
    gate.setEulerAngles({0, 45, 0});
    box(gate, {2, 2, 2}).isTrigger = true;
    auto& probe = gate.addComponent<TriggerProbe>();
    auto& pebble = object("pebble", {1.2f, 0, 1.2f});  // in the turned box's bounds only
    sphere(pebble, 0.2f);
    steps(3);
    EXPECT_TRUE(probe.contacts.empty());
    // Now 0.71 along the diagonal, inside the face at 1.
    pebble.setPosition({0.5f, 0, 0.5f});
    steps(1);
    EXPECT_EQ(probe.contacts.size(), 1u);
}

TEST_F(Triggers, EndingAndBeginningAgainReportsAgain) {
    auto& zone = ball("zone", {0, 0, 0}, 1, true, "zone");
    auto& visitor = ball("visitor", {5, 0, 0}, 0.5f, false, "visitor");
    const Vec3 inside{1, 0, 0}, outside{5, 0, 0};
    // Each place is held for two steps: the repeat shows that staying inside adds nothing and that
    // leaving is not reported as a begin. The radii sum to 1.5, so a distance of 1 overlaps and 5
    // does not.
    const std::pair<Vec3, std::size_t> script[] = {
        {inside, 1}, {inside, 1}, {outside, 1}, {outside, 1}, {inside, 2}, {inside, 2},
    };
    for (const auto& [where, expected] : script) {
        visitor.setPosition(where);
        steps(1);
        EXPECT_EQ(heard(zone), expected);
        EXPECT_EQ(heard(visitor), expected);
    }
}

TEST_F(Triggers, DisablingAColliderEndsItsContact) {
    auto& zone = ball("zone", {0, 0, 0}, 1, true, "zone");
    auto& visitor = ball("visitor", {0.5f, 0, 0}, 0.5f, false, "visitor");
    steps(1);
    ASSERT_EQ(heard(zone), 1u);
    visitor.getComponent<SphereCollider>()->setEnabled(false);
    // This step runs with the collider off, so the overlap is absent for a whole step. Nothing
    // moves, so the second begin can come only from the switch.
    steps(1);
    visitor.getComponent<SphereCollider>()->setEnabled(true);
    steps(1);
    EXPECT_EQ(heard(zone), 2u);
}

TEST_F(Triggers, OnlyLiveComponentsHear) {
    auto& zone = ball("zone", {0, 0, 0}, 1, true, "zone");
    auto& visitor = ball("visitor", {0.5f, 0, 0}, 0.5f, false, "visitor");
    // Disabled before the first step, so the begin itself finds it off. The component stays on the
    // object, which lets heard still read its empty list.
    zone.getComponent<TriggerProbe>()->setEnabled(false);
    steps(1);
    EXPECT_EQ(heard(zone), 0u) << "a disabled component hears nothing";
    EXPECT_EQ(heard(visitor), 1u) << "the other side still hears";
}

TEST_F(Triggers, TwoTriggersMeetingReportOnce) {
    auto& a = ball("a", {0, 0, 0}, 1, true, "a");
    auto& b = ball("b", {1.5f, 0, 0}, 1, true, "b");
    // Centres 1.5 apart with radii summing to 2 overlap from the start; the extra steps would
    // expose a repeated report, and the two trigger flags a doubled one.
    steps(3);
    EXPECT_EQ(heard(a), 1u);
    EXPECT_EQ(heard(b), 1u);
}

TEST_F(Triggers, TriggerOnAMovingBodyMeetsWhatItReaches) {
    auto& wall = object("wall", {5, 0, 0});
    wall.setTag("wall");
    box(wall, {1, 4, 4});
    auto& wallProbe = wall.addComponent<TriggerProbe>();
    auto& drone = object("drone", {0, 0, 0});
    // Mass 1 and no gravity: the drone keeps its height and only x changes, at 4 * 0.02 = 0.08 a
    // step.
    auto& rb = body(drone, 1, false);
    sphere(drone, 0.5f).isTrigger = true;  // the body's only collider: a trigger
    drone.addComponent<TriggerProbe>();
    rb.setVelocity({4, 0, 0});
    steps(25);  // at x 2 after half a second: 2.5 short of the wall's face
    EXPECT_EQ(wallProbe.contacts.size(), 0u);
    steps(30);  // at x 4.4: its edge passed the face at 4.5
    ASSERT_EQ(wallProbe.contacts.size(), 1u);
    EXPECT_EQ(wallProbe.contacts[0].other.get(), &drone);
    // at() throws on an empty list, so a missing contact fails the test instead of reading out of
    // range.
    EXPECT_EQ(drone.getComponent<TriggerProbe>()->contacts.at(0).otherTag, "wall");
}

TEST_F(Triggers, ADestroyedColliderLeavesTheWorld) {
    auto& zone = ball("zone", {0, 0, 0}, 1, true, "zone");
    auto& visitor = ball("visitor", {5, 0, 0}, 0.5f, false, "visitor");
    steps(1);
    EXPECT_EQ(physics.colliderCount(), 2u);
    engine.destroy(visitor);
    steps(1);
    EXPECT_EQ(physics.colliderCount(), 1u);
    RaycastHit hit;
    // The ray runs along z through (5, 0, 0), the destroyed ball's centre, so a leftover shape
    // there would be hit.
    EXPECT_FALSE(physics.raycast({{5, 0, -5}, {0, 0, 1}}, hit)) << "nothing left where it was";

    // The visitor never came within 1.5 of the zone, so the single contact expected below belongs
    // to this newcomer alone.
    auto& late = ball("late", {0.5f, 0, 0}, 0.5f, false, "late");
    steps(1);
    EXPECT_EQ(heard(zone), 1u);
    EXPECT_EQ(heard(late), 1u);
}

TEST_F(Triggers, AContactsCallbackMayDestroyEitherSide) {
    // The thrown object removes itself on touching the ground, as the app's pushed toys do.
    struct SelfRemover : ComponentOf<SelfRemover> {
        PL_COMPONENT("SelfRemover");

        // Runs while the contact is being delivered, so the toy asks for its own destruction with
        // the ground's side of the same contact still to be accounted for.
        void onTriggerBegin(const TriggerContact& c) override {
            if (c.otherTag == "ground") engine().destroy(gameObject());
        }
    };
    auto& ground = ball("ground", {0, 0, 0}, 2, true, "ground");
    auto& toy = object("toy", {0, 3, 0});
    sphere(toy, 0.5f);
    body(toy);
    toy.addComponent<SelfRemover>();
    // The surfaces meet at a centre distance of 2 + 0.5 = 2.5, so the toy has to fall only 0.5
    // from y 3.
    steps(60);
    EXPECT_EQ(engine.find("toy"), nullptr) << "gone on touching the ground";
    // The ground must hear the contact even though the other side removed itself in its callback.
    // The one collider left is the ground's, and the only body went with the toy.
    EXPECT_EQ(heard(ground), 1u);
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_EQ(physics.bodyCount(), 0u);
}
