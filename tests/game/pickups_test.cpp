// Jewels under the magnet, the pulsing push objects and the free swimmer.

#include "game/Fish.h"
#include "game/Kuvvet.h"
#include "platform/physics/rigidbody.h"
#include "tests/game/game_fixture.h"

namespace pellora::test {
namespace {

class JewelTest : public GameFixture {
  protected:
    pl::GameObject* a = nullptr;
    pl::GameObject* b = nullptr;

    void SetUp() override {
        makeCamera();
        makePlane();
        a = &makeCreature("A", machine({"idle", "walk", "eat"}), true).gameObject();
        b = &makeCreature("B", machine({"idle", "walk", "eat"}), true).gameObject();
        placer->setEnabled(false);  // the plane stays where the test puts things
        a->setPosition({0, 0, 0});
        b->setPosition({100, 0, 0});
    }
    pl::GameObject& jewelAt(pl::Vec3 p) {
        pl::Engine::BuildScope scope(engine);
        pl::GameObject& j = engine.createObject("Jewel");
        j.setTag("jewel");
        j.addComponent<Jewel>();
        j.setPosition(p);
        return j;
    }
};

TEST_F(JewelTest, TheMagnetPullsJewelsWithinTenAtTenUnitsPerSecond) {
    struct Case {
        float distance;
        bool magnet;
        bool moves;
    };
    for (const Case c : {Case{9.9f, true, true}, Case{10.0f, true, false}, Case{5, false, false},
                         Case{0.1f, true, true}}) {
        SCOPED_TRACE(c.distance);
        placer->jewelMagnet = c.magnet;
        placer->aktifhayvan = 0;
        pl::GameObject& j = jewelAt({c.distance, 0, 0});
        frame();  // start-up: finds the plane
        const float before = j.position().x;
        frame();
        const float step = before - j.position().x;
        if (c.moves)
            EXPECT_NEAR(step, std::min(10 * kFrame, before), 1e-5);
        else
            EXPECT_FLOAT_EQ(step, 0);
        engine.destroy(j);
        frame();
    }
}

TEST_F(JewelTest, JewelsFollowTheCreatureNamedByAktifhayvan) {
    placer->jewelMagnet = true;
    placer->aktifhayvan = 0;
    pl::GameObject& j = jewelAt({95, 0, 0});  // near B, far from A
    frame(2);
    EXPECT_FLOAT_EQ(j.position().x, 95);
    placer->aktifhayvan = 1;
    frame();
    EXPECT_GT(j.position().x, 95);
    // The creature moves on: the jewel heads for where it is now.
    b->setPosition({95, 0, 8});
    const pl::Vec3 from = j.position();
    frame();
    const pl::Vec3 step = j.position() - from;
    EXPECT_GT(step.z, 0);
    EXPECT_NEAR(step.length(), 10 * kFrame, 1e-4);
    placer->aktifhayvan = 7;  // outside the list: nothing moves, nothing breaks
    const float x = j.position().x;
    frame();
    EXPECT_FLOAT_EQ(j.position().x, x);
}

class KuvvetTest : public GameFixture {};

TEST_F(KuvvetTest, ThePulseNarrowsTowardTheStartHeight) {
    Kuvvet* k = nullptr;
    {
        pl::Engine::BuildScope scope(engine);
        pl::GameObject& o = engine.createObject("Toy");
        k = &o.addComponent<Kuvvet>();
    }
    frame();  // start-up draws the factors; set the documented ones instead
    k->yanipSonmeHizi = 0.005f;
    k->defaultmax = 1.15f;
    k->defaultmin = 0.85f;
    k->m_Transparancy_y = 1;
    k->renkKoyulty = true;
    std::vector<float> turns;
    bool growing = true;
    for (int i = 0; i < 400; ++i) {
        frame();
        if (k->renkKoyulty != growing) {
            turns.push_back(k->m_Transparancy_y);
            growing = k->renkKoyulty;
        }
    }
    ASSERT_GE(turns.size(), 6u);
    EXPECT_NEAR(turns[0], 1.155f, 0.006f);
    EXPECT_NEAR(turns[1], 0.845f, 0.006f);
    EXPECT_NEAR(turns[2], 1.05f, 0.006f);
    EXPECT_NEAR(turns[3], 0.95f, 0.006f);
    // From then on one step up and down around 0.95.
    for (std::size_t i = 4; i < turns.size(); ++i)
        EXPECT_NEAR(turns[i], 0.95f, 0.0051f) << i;
    EXPECT_NEAR(k->defaultmax, 0.95f, 1e-5);
    EXPECT_NEAR(k->defaultmin, 1.05f, 1e-5);
    EXPECT_FLOAT_EQ(k->gameObject().localScale().y, k->m_Transparancy_y);
    EXPECT_FLOAT_EQ(k->gameObject().localScale().x, 1);
}

TEST_F(KuvvetTest, StartUpDrawsInRangeSpinsAndIsGoneThirteenSecondsLater) {
    pl::Ref<pl::GameObject> toy;
    Kuvvet* k = nullptr;
    {
        pl::Engine::BuildScope scope(engine);
        pl::GameObject& o = engine.createObject("Toy");
        o.setLocalScale({2, 3, 4});
        k = &o.addComponent<Kuvvet>();
        toy = &o;
    }
    frame();
    EXPECT_GE(k->yanipSonmeHizi, 0.004f);
    EXPECT_LE(k->yanipSonmeHizi, 0.006f);
    EXPECT_GE(k->defaultmax, 1.05f);
    EXPECT_LE(k->defaultmax, 1.2f);
    EXPECT_GE(k->defaultmin, 0.8f);
    EXPECT_LE(k->defaultmin, 0.9f);
    EXPECT_FLOAT_EQ(k->defaulty, 3);
    EXPECT_FLOAT_EQ(k->defaultz, 4);
    frame(59);
    // 10 turns a minute: 60 degrees a second about its own y axis.
    EXPECT_NEAR(toy->eulerAngles().y, 60, 0.5f);
    // Scheduled at the start-up step (the first frame): gone 13 s after it.
    const double startedAt = kFrame;
    while (toy && engine.time().time() < 15)
        frame();
    EXPECT_FALSE(toy);
    EXPECT_NEAR(engine.time().time() - startedAt, 13.0, 0.04);
}

TEST_F(KuvvetTest, APushAlongItsRightAxisAndGroundContactEndIt) {
    pl::Ref<pl::GameObject> toy;
    pl::Rigidbody* body = nullptr;
    {
        pl::Engine::BuildScope scope(engine);
        pl::GameObject& ground = engine.createObject("Ground");
        ground.setTag("ground");
        ground.setPosition({0, -3, 0});
        auto& gc = ground.addComponent<pl::BoxCollider>();
        gc.size = {50, 1, 50};
        gc.isTrigger = true;
        pl::GameObject& o = engine.createObject("Toy");
        o.setEulerAngles({0, 90, 0});  // right is world -z
        o.addComponent<pl::SphereCollider>();
        body = &o.addComponent<pl::Rigidbody>();
        body->mass = 2;
        body->useGravity = true;
        o.addComponent<Kuvvet>();
        toy = &o;
    }
    frame();
    frame();
    const pl::Vec3 v = body->velocity();
    EXPECT_NEAR(v.z, -1, 0.05f);  // impulse 2 on a mass of 2
    EXPECT_NEAR(v.x, 0, 0.05f);
    for (int i = 0; i < 120 && toy; ++i)
        frame();
    EXPECT_FALSE(toy) << "falling onto the ground trigger ends it";
}

class FishTest : public GameFixture {};

TEST_F(FishTest, ARestingFishFacesMinusXAndIsPushedTowardTheOrigin) {
    pl::Rigidbody* body = nullptr;
    Fish* fish = nullptr;
    {
        pl::Engine::BuildScope scope(engine);
        pl::GameObject& o = engine.createObject("Swimmer");
        o.setPosition({100, 0, 0});
        o.addComponent<pl::SphereCollider>();
        body = &o.addComponent<pl::Rigidbody>();
        body->useGravity = false;
        fish = &o.addComponent<Fish>();
    }
    // The first target is its own position, within 30: at once a new one near the origin.
    frame();
    EXPECT_LE(pl::Vec3(fish->Target.x, 0, fish->Target.z).length(), 1 / 80.0f + 1e-6f);
    EXPECT_FLOAT_EQ(fish->Target.y, 0);
    EXPECT_LT(fish->gameObject().forward().x, -0.99f);  // resting: faces -x
    frame(30);
    EXPECT_LT(body->velocity().x, 0);  // pushed toward the origin
    // Once fast enough it faces its way of travel.
    body->setVelocity({0, 0, 5});
    frame();
    EXPECT_GT(fish->gameObject().forward().z, 0.9f);
}

}  // namespace
}  // namespace pellora::test
