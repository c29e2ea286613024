// Clip poses written to named parts: interpolation, Euler turns, holding the last frame, rest
// values for what the playing state leaves alone, crossfades and template copies.
#include <gtest/gtest.h>

#include "tests/platform/animation/animation_fixture.h"

using namespace pl;
using namespace pl::test;

namespace {

// Builds a one-second clip for Body/Head whose linear value at time t is y = 2t, turn = 270t
// degrees and scale = 1 + 2t. The keys are written in time order and the length by hand, because
// finish() is not called here to sort or measure them.
std::shared_ptr<AnimationClip> nod(Interpolation mode) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "nod";
    c->length = 1;
    PartCurves& head = c->parts.emplace_back();
    head.path = "Body/Head";
    head.interpolation = mode;
    head.position = {{0, {0, 0, 0}}, {1, {0, 2, 0}}};
    // Halfway through, these keys give 135 degrees. A shortest-arc blend between the same two end
    // rotations would give -45, so the rotation check can tell the two apart.
    head.eulerAngles = {{0, {0, 0, 0}}, {1, {0, 270, 0}}};
    head.scale = {{0, {1, 1, 1}}, {1, {3, 3, 3}}};
    return c;
}

// One row of the table: how the clip is played and how far along its keys the head must then be.
// Ten looping frames make 1.25 s, which wraps to 0.25. Twelve frames without a loop make 1.5 s,
// which stays on the last key at 1.0.
struct PoseCase {
    Interpolation mode;
    bool loop;
    int frames;      // of 0.125 s
    float fraction;  // expected position along the keys
};

class Pose : public ::testing::TestWithParam<PoseCase> {};

TEST_P(Pose, ThePlayingClipPosesTheNamedChild) {
    const PoseCase& c = GetParam();
    auto k = std::make_shared<AnimatorController>();
    k->addState("Nod", nod(c.mode), 1, c.loop);
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    // Steps of 0.125 s are exact in binary, so the summed time carries no rounding error into the
    // comparisons.
    for (int i = 0; i < c.frames; ++i)
        e.frame(0.125f);
    // For a fraction of 0.25 the head must stand at y 0.5, have scale 1.5 and be turned by 67.5
    // degrees.
    EXPECT_NEAR(cr.head->localPosition().y, 2 * c.fraction, 1e-5f);
    EXPECT_NEAR(cr.head->localScale().x, 1 + 2 * c.fraction, 1e-5f);
    // Euler keys turn the long way round, which quaternion keys could not express.
    EXPECT_LT(angleBetween(cr.head->localRotation(), Quat::euler(0, 270 * c.fraction, 0)), 0.05f);
    EXPECT_EQ(cr.body->localPosition(), Vec3::zero()) << "only the named part moves";
}

// The smooth row is the cubic 3t² - 2t³ at t = 0.25: 0.1875 - 0.03125 = 0.15625. The third row
// matches the first because a full loop lies between them.
INSTANTIATE_TEST_SUITE_P(Table, Pose,
                         ::testing::Values(PoseCase{Interpolation::Linear, true, 2, 0.25f},
                                           PoseCase{Interpolation::Linear, true, 6, 0.75f},
                                           PoseCase{Interpolation::Linear, true, 10, 0.25f},
                                           PoseCase{Interpolation::Smooth, true, 2, 0.15625f},
                                           PoseCase{Interpolation::Linear, false, 12, 1.0f}));

// Nod moves only the head and Still only the body, so the switch must both start the body's curve
// and undo what Nod did to the head.
TEST(Pose, QuaternionKeysAndStatesThatLeaveAPartAloneReturnItToRest) {
    auto still = std::make_shared<AnimationClip>();
    still->name = "still";
    PartCurves& body = still->parts.emplace_back();
    body.path = "Body";
    body.rotation = {{0, Quat::identity()}, {1, Quat::euler(0, 90, 0)}};
    auto k = std::make_shared<AnimatorController>();
    k->addBool("rest");
    k->addState("Nod", nod(Interpolation::Linear));
    k->addState("Still", still);
    k->addTransition("Nod", "Still").conditions.push_back({"rest", ConditionMode::If, 0});
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    for (int i = 0; i < 4; ++i)
        e.frame(0.125f);
    // Four frames make 0.5 s, so y is 1. That equals the rest height, but Nod would carry the head
    // on to 1.25 in the next frame, so the check after the switch still tells the states apart.
    ASSERT_NEAR(cr.head->localPosition().y, 1.0f, 1e-5f);
    cr.animator->setBool("rest", true);
    e.frame(0.125f);
    EXPECT_EQ(cr.head->localPosition(), Vec3(0, 1, 0)) << "back to where the scene put it";
    // Nod had doubled the scale by the time of the switch; returning to exactly one shows that
    // scale is restored along with position.
    EXPECT_EQ(cr.head->localScale(), Vec3::one());
    // The new state has run for one frame: 90 degrees * 0.125 = 11.25.
    EXPECT_LT(angleBetween(cr.body->localRotation(), Quat::euler(0, 11.25f, 0)), 0.05f);
}

TEST(Pose, CrossfadeBlendsFromTheStateLeft) {
    // A single key gives the same value at any time, so a change in y during the test can come
    // only from the fade weight.
    auto hold = [](float y) {
        auto c = std::make_shared<AnimationClip>();
        c->name = "hold";
        PartCurves& h = c->parts.emplace_back();
        h.path = "Body/Head";
        h.position = {{0, {0, y, 0}}};
        return c;
    };
    auto k = std::make_shared<AnimatorController>();
    k->addTrigger("go");
    k->addState("Up", hold(2));
    k->addState("Down", hold(0));
    auto& t = k->addTransition("Up", "Down");
    t.conditions.push_back({"go", ConditionMode::If, 0});
    t.duration = 0.5f;
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    e.frame(0.125f);
    ASSERT_FLOAT_EQ(cr.head->localPosition().y, 2);
    cr.animator->setTrigger("go");
    // The 0.5 s fade gains a quarter per frame, starting in the frame that takes the trigger: 2 *
    // (1 - 0.25) = 1.5, then 1.0, 0.5 and 0. The fifth value checks that the pose stays put once
    // the fade is over.
    const float expected[] = {1.5f, 1.0f, 0.5f, 0.0f, 0.0f};
    for (float y : expected) {
        e.frame(0.125f);
        EXPECT_NEAR(cr.head->localPosition().y, y, 1e-5f);
    }
}

TEST(Pose, MissingPartIsLoggedAndTheOthersStillMove) {
    auto c = nod(Interpolation::Linear);
    PartCurves& tail = c->parts.emplace_back();
    tail.path = "Body/Tail";
    tail.position = {{0, {0, 0, 0}}, {1, {5, 0, 0}}};
    auto k = std::make_shared<AnimatorController>();
    k->addState("Nod", c);
    QuietEngine e;
    // Capturing starts before the creature is made, so the message is caught whether it is logged
    // while building or in the first frame.
    LogCapture log(e.log());
    Creature cr = makeCreature(e, k);
    e.frame(0.125f);
    e.frame(0.125f);
    EXPECT_TRUE(log.has("animator: Model: no part Body/Tail below it; its curves are skipped"));
    // Two frames have run by now; a count of one means the missing part is reported once and not
    // per frame.
    EXPECT_EQ(log.count("animator: Model: no part Body/Tail below it; its curves are skipped"), 1);
    EXPECT_NEAR(cr.head->localPosition().y, 0.5f, 1e-5f);
}

TEST(Pose, ATemplateCopyPosesItsOwnPartsFromTheSameRest) {
    auto k = std::make_shared<AnimatorController>();
    k->addState("Nod", nod(Interpolation::Linear));
    QuietEngine e;
    Creature original = makeCreature(e, k, "Cat");
    for (int i = 0; i < 4; ++i)
        e.frame(0.125f);
    ASSERT_NEAR(original.head->localPosition().y, 1.0f, 1e-5f);
    // The copy is taken while the original is in the middle of its clip, with the head already
    // posed and scaled.
    GameObject& copy = e.instantiate(*original.root);
    GameObject* copyHead = copy.findChild("Model/Body/Head");
    ASSERT_NE(copyHead, nullptr);
    e.frame(0.125f);
    // One frame after copying, the copy is 0.125 s into its clip (y 0.25) while the original is
    // 0.625 s into its own (y 1.25), so they share no playing time.
    EXPECT_NEAR(copyHead->localPosition().y, 0.25f, 1e-5f) << "the copy starts afresh";
    EXPECT_NEAR(original.head->localPosition().y, 1.25f, 1e-5f);
    // Both return to the scene's rest position once their states leave the head alone.
    auto idle = std::make_shared<AnimatorController>();
    idle->addState("Idle");
    // No frame runs between this call and the check, so swapping the controller must itself put
    // the head back from 0.25 to its rest height.
    copy.findChild("Model")->getComponent<Animator>()->setController(idle);
    EXPECT_EQ(copyHead->localPosition(), Vec3(0, 1, 0));
}

// Keys and events are given out of order and the length as zero. finish() has to sort both lists
// and stretch the length to the latest time found, here the event at 7 and not the last key at 2.
TEST(Pose, ClipFinishOrdersKeysAndFindsTheLength) {
    AnimationClip c;
    c.length = 0;
    PartCurves& p = c.parts.emplace_back();
    p.position = {{2, {0, 2, 0}}, {0, {0, 0, 0}}, {1.5f, {0, 9, 0}}};
    c.events = {{1, "B", 0}, {0.5f, "A", 0}, {7, "C", 0}};
    EXPECT_FALSE(c.isOrdered());
    c.finish();
    EXPECT_TRUE(c.isOrdered());
    EXPECT_FLOAT_EQ(c.length, 7);
    EXPECT_FLOAT_EQ(p.position.front().time, 0);
    EXPECT_EQ(c.events.front().function, "A");
    // After sorting, 1.75 lies halfway between the keys at 1.5 (y 9) and 2 (y 2), which gives 5.5.
    // Times before the first key or after the last one take that key's value.
    EXPECT_NEAR(p.samplePosition(1.75f).y, 5.5f, 1e-5f);
    EXPECT_EQ(p.samplePosition(-1).y, 0);
    EXPECT_EQ(p.samplePosition(10).y, 2);
}

}  // namespace
