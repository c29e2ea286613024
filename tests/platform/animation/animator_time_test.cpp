// Normalized time, loop counts, speeds, restarting a state and the parameter list.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/animation/animation_fixture.h"

using namespace pl;
using namespace pl::test;

namespace {

// Drives animators through the engine's frame loop and checks how far their state time has moved.
// A test fills a controller with states and parameters, hands it to makeCreature, steps the engine
// and reads currentState. The controller holds the declarations and defaults, while current values
// and time belong to the animator, so setters are called after the creature exists. Most steps are
// binary fractions such as 0.25 s, which add up without rounding and let the tests compare times
// closely.
struct TimeCase {
    const char* what;
    float clipLength;  // 0: no clip (an empty state counts as 1 s)
    float stateSpeed;
    float animatorSpeed;
    float speedParameter;  // < 0: none
    bool loop;
    int frames;
    float expectedTime;
};

class NormalizedTime : public ::testing::TestWithParam<TimeCase> {};

// Expected time is frames x 0.25 s x state speed x animator speed x parameter, divided by the
// length. For the row with parameter 3 that is 10 x 0.25 x 3 / 2 = 3.75. The parameter is declared
// with default 1 in all rows but linked to the state only where the row gives a value.
TEST_P(NormalizedTime, AdvancesByGameTimeTimesSpeedOverLength) {
    const TimeCase& c = GetParam();
    auto k = std::make_shared<AnimatorController>();
    k->addFloat("mult", 1);
    auto& s = k->addState("Walk", c.clipLength > 0 ? clipOf("walk", c.clipLength) : nullptr,
                          c.stateSpeed, c.loop);
    if (c.speedParameter >= 0) s.speedParameter = "mult";
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    cr.animator->speed = c.animatorSpeed;
    // Set on the animator, not the controller: the controller holds just the default of 1.
    if (c.speedParameter >= 0) cr.animator->setFloat("mult", c.speedParameter);
    for (int i = 0; i < c.frames; ++i)
        e.frame(0.25f);
    const AnimatorStateInfo info = cr.animator->currentState();
    EXPECT_TRUE(info.isName("Walk"));
    EXPECT_NEAR(info.normalizedTime, c.expectedTime, 1e-5f) << c.what;
    // Stricter than the tolerance above: 4.999999 would pass as near 5.0 but truncates to 4 loops.
    // The cast rounds toward zero, so the backwards row at -0.5 counts as 0 loops.
    EXPECT_EQ(static_cast<int>(info.normalizedTime), static_cast<int>(c.expectedTime))
        << "whole part = completed loops: " << c.what;
    EXPECT_EQ(info.loop, c.loop);
    EXPECT_FLOAT_EQ(info.length, c.clipLength > 0 ? c.clipLength : 1.0f);
    const float mult = c.speedParameter >= 0 ? c.speedParameter : 1.0f;
    // The reported speed is the product of all three factors, not the state's own speed alone.
    EXPECT_FLOAT_EQ(info.speed, c.stateSpeed * c.animatorSpeed * mult) << c.what;
}

// The rows cover both sides of a loop boundary, a state without a clip, and zero and negative
// speed. Time is not wrapped or clamped: the looping rows run past 1, the non-looping row reaches
// 2.5, and backwards goes below 0.
INSTANTIATE_TEST_SUITE_P(
    Table, NormalizedTime,
    ::testing::Values(TimeCase{"2 s clip, speed 1", 2, 1, 1, -1, true, 10, 1.25f},
                      TimeCase{"2 s clip, state speed 2", 2, 2, 1, -1, true, 10, 2.5f},
                      TimeCase{"state 0.5 x animator 2", 1, 0.5f, 2, -1, true, 10, 2.5f},
                      TimeCase{"short clip loops often", 0.5f, 1, 1, -1, true, 10, 5.0f},
                      TimeCase{"not looping keeps counting", 1, 1, 1, -1, false, 10, 2.5f},
                      TimeCase{"empty state is 1 s", 0, 1, 1, -1, true, 6, 1.5f},
                      TimeCase{"speed parameter multiplies", 2, 1, 1, 3, true, 10, 3.75f},
                      TimeCase{"speed 0 stands still", 1, 0, 1, -1, true, 10, 0.0f},
                      TimeCase{"backwards", 1, -0.5f, 1, -1, true, 4, -0.5f}));

// With time scale 0 a frame still runs the animation update, just with a step of zero.
TEST(NormalizedTime, TimeScaleZeroStandsStillButStillUpdatesBehaviours) {
    Calls calls;
    auto k = std::make_shared<AnimatorController>();
    k->addState("Idle", clipOf("idle", 1)).behaviours.push_back(recorder(calls, "R"));
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    e.frame(0.25f);
    e.time().setTimeScale(0);
    for (int i = 0; i < 3; ++i)
        e.frame(0.25f);
    EXPECT_FLOAT_EQ(cr.animator->currentState().normalizedTime, 0.25f);
    // One update from the normal frame plus three from the frozen ones. The count is read from the
    // animator's own clone, because the recorder given to the state is a prototype.
    EXPECT_EQ(cr.animator->getBehaviour<Recorder>()->updates, 4);
}

// After 12 frames of 0.25 s on a 2 s clip the state stands at 1.5. Playing the same state at 0
// must count as leaving and entering it, not as a mere change of time.
TEST(Restart, PlayingTheCurrentStateAtZeroRestartsItAndReentersIt) {
    Calls calls;
    auto k = std::make_shared<AnimatorController>();
    k->addBool("walk");
    k->addState("Walk", clipOf("walk", 2)).behaviours.push_back(recorder(calls, "R"));
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    for (int i = 0; i < 12; ++i)
        e.frame(0.25f);
    ASSERT_NEAR(cr.animator->currentState().normalizedTime, 1.5f, 1e-5f);
    // Drops the first enter and the twelve updates, so that the comparison below sees the restart
    // alone.
    calls.lines.clear();

    ASSERT_TRUE(cr.animator->play(cr.animator->currentState().nameHash, 0, 0));
    EXPECT_FLOAT_EQ(cr.animator->currentState().normalizedTime, 0) << "at once";
    e.frame(0.25f);
    EXPECT_FLOAT_EQ(cr.animator->currentState().normalizedTime, 0.125f);
    // The exit carries the time before the restart, 1.5. The enter already includes this frame's
    // step, 0.25 / 2 = 0.125.
    EXPECT_EQ(calls.lines,
              (std::vector<std::string>{"R:exit Walk 1.500000", "R:enter Walk 0.125000",
                                        "R:update Walk 0.125000"}));
    // By name, through the operation table, from the middle.
    calls.lines.clear();
    // Passes just the state name, so the start time is left to the operation. Ending at 0.125
    // again shows that it began from 0 and did not continue from 0.125, which would give 0.25.
    ASSERT_TRUE(e.callOperation(*cr.model, "Animator.Play", Value(std::string("Walk"))));
    e.frame(0.25f);
    EXPECT_FLOAT_EQ(cr.animator->currentState().normalizedTime, 0.125f);
    EXPECT_EQ(calls.lines.size(), 3u);
}

// Both forms of play, by name and by hash, report failure through their return value. The time
// stays at 0.25, so a failed call neither restarts nor moves the current state.
TEST(Restart, UnknownStateIsLoggedAndChangesNothing) {
    auto k = std::make_shared<AnimatorController>();
    k->addState("Walk", clipOf("walk", 1));
    QuietEngine e;
    LogCapture log(e.log());
    Creature cr = makeCreature(e, k);
    e.frame(0.25f);
    EXPECT_FALSE(cr.animator->play("Fly"));
    EXPECT_FALSE(cr.animator->play(Animator::stringToHash("Fly")));
    EXPECT_TRUE(log.has("animator: Model: play: no state Fly"))
        << ::testing::PrintToString(log.lines());
    EXPECT_FLOAT_EQ(cr.animator->currentState().normalizedTime, 0.25f);
}

TEST(Restart, PlayFromAGivenNormalizedTime) {
    auto k = std::make_shared<AnimatorController>();
    k->addState("Idle", clipOf("idle", 1));
    k->addState("Eat", clipOf("eat", 2), 1, false);
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    e.frame(0.25f);
    ASSERT_TRUE(cr.animator->play("Eat", 0, 0.5f));
    e.frame(0.5f * 0.5f);
    EXPECT_TRUE(cr.animator->currentState().isName("Eat"));
    EXPECT_FLOAT_EQ(cr.animator->currentState().normalizedTime, 0.625f);
}

TEST(Parameters, DeclarationOrderTypesAndDefaults) {
    auto k = std::make_shared<AnimatorController>();
    k->addBool("idle", true);
    k->addBool("walk");
    k->addFloat("speed", 1.5f);
    k->addInt("mood", 3);
    k->addTrigger("jump");
    k->addState("Idle");
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    // Stops the test on a wrong count, since the loop below indexes five entries.
    ASSERT_EQ(cr.animator->parameterCount(), 5);
    const auto ps = cr.animator->parameters();
    const std::vector<std::string> names{"idle", "walk", "speed", "mood", "jump"};
    const std::vector<AnimatorParameterType> types{
        AnimatorParameterType::Bool, AnimatorParameterType::Bool, AnimatorParameterType::Float,
        AnimatorParameterType::Int, AnimatorParameterType::Trigger};
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(ps[i].name, names[i]);
        EXPECT_EQ(ps[i].type, types[i]);
    }
    EXPECT_TRUE(ps[0].defaultBool);
    EXPECT_TRUE(cr.animator->getBool("idle"));
    EXPECT_FALSE(cr.animator->getBool("walk"));
    EXPECT_FLOAT_EQ(cr.animator->getFloat("speed"), 1.5f);
    EXPECT_EQ(cr.animator->getInteger("mood"), 3);
    EXPECT_FALSE(cr.animator->getBool("jump"));
    cr.animator->setTrigger("jump");
    EXPECT_TRUE(cr.animator->getBool("jump")) << "a trigger reads like a bool";
    cr.animator->resetTrigger("jump");
    EXPECT_FALSE(cr.animator->getBool("jump"));
}

// A setter with the wrong name or type leaves the stored value alone, and a getter falls back to
// false or 0. Each of these calls logs one line.
TEST(Parameters, UnknownNamesAndWrongTypesAreLoggedAndIgnored) {
    auto k = std::make_shared<AnimatorController>();
    k->addBool("walk", true);
    k->addFloat("speed", 2);
    k->addState("Idle");
    QuietEngine e;
    LogCapture log(e.log());
    Creature cr = makeCreature(e, k);
    cr.animator->setBool("swim", true);
    EXPECT_TRUE(log.has("animator: Model: setBool: no parameter swim"));
    cr.animator->setFloat("walk", 5);
    EXPECT_TRUE(log.has("animator: Model: setFloat walk: the parameter is a Bool"));
    cr.animator->setBool("speed", false);
    EXPECT_TRUE(log.has("animator: Model: setBool speed: the parameter is a Float"));
    cr.animator->setTrigger("walk");
    EXPECT_FALSE(cr.animator->getBool("nothing"));
    EXPECT_EQ(cr.animator->getInteger("speed"), 0);
    EXPECT_TRUE(cr.animator->getBool("walk")) << "left as it was";
    EXPECT_FLOAT_EQ(cr.animator->getFloat("speed"), 2);
    // Four setters and two getters failed, one line each. The two reads just above match their
    // parameters' types and add nothing.
    EXPECT_EQ(log.lines().size(), 6u);
}

// Runs the same scene twice with a fresh engine and creature, so no state carries over between the
// rounds. Walk is entered in the first update and stands at 0.5 after the second. Without
// keepStateOnDisable, hiding loses the parameter, the state and the time together.
TEST(Parameters, ReenablingStartsOverFromDefaultsUnlessKept) {
    auto k = std::make_shared<AnimatorController>();
    k->addBool("walk");
    k->addState("Idle", clipOf("idle", 1));
    k->addState("Walk", clipOf("walk", 1));
    k->addTransition("Idle", "Walk").conditions.push_back({"walk", ConditionMode::If, 0});
    for (bool keep : {false, true}) {
        QuietEngine e;
        Creature cr = makeCreature(e, k);
        cr.animator->keepStateOnDisable = keep;
        cr.animator->setBool("walk", true);
        e.frame(0.25f);
        e.frame(0.25f);
        ASSERT_TRUE(cr.animator->currentState().isName("Walk"));
        cr.root->setActive(false);
        // A frame passes while hidden, and the kept time must still be 0.5 afterwards. The checks
        // follow setActive directly, so the restored or default state is readable before the next
        // update.
        e.frame(0.25f);
        cr.root->setActive(true);
        EXPECT_EQ(cr.animator->getBool("walk"), keep);
        EXPECT_TRUE(cr.animator->currentState().isName(keep ? "Walk" : "Idle"));
        EXPECT_FLOAT_EQ(cr.animator->currentState().normalizedTime, keep ? 0.5f : 0.0f);
    }
}

// Three animators share one controller but keep separate times. Disabling one and destroying
// another's root leaves one counted animator after the next frame, and enabling the second lets it
// start from 0.
TEST(AnimationSystem, OnlyLiveAnimatorsAdvance) {
    auto k = std::make_shared<AnimatorController>();
    k->addState("Idle", clipOf("idle", 1));
    QuietEngine e;
    Creature a = makeCreature(e, k, "A");
    Creature b = makeCreature(e, k, "B");
    Creature c = makeCreature(e, k, "C");
    auto& system = e.services().get<AnimationSystem>();
    EXPECT_EQ(system.count(), 3u);
    b.animator->setEnabled(false);
    e.destroy(*c.root);
    e.frame(0.25f);
    EXPECT_FLOAT_EQ(a.animator->currentState().normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(b.animator->currentState().normalizedTime, 0.0f);
    EXPECT_EQ(system.count(), 1u);
    b.animator->setEnabled(true);
    e.frame(0.25f);
    EXPECT_FLOAT_EQ(b.animator->currentState().normalizedTime, 0.25f);
}

// An animator with no controller gets through a frame and reports an invalid state and no
// parameters. Setting a parameter on it is logged like any unknown name.
TEST(AnimationSystem, AnimatorWithoutControllerIsHarmless) {
    QuietEngine e;
    auto& o = e.createObject("o");
    auto& a = o.addComponent<Animator>();
    e.frame(0.25f);
    EXPECT_FALSE(a.currentState().valid());
    EXPECT_EQ(a.parameterCount(), 0);
    LogCapture log(e.log());
    a.setBool("walk", true);
    EXPECT_TRUE(log.contains("animator: o: setBool: no parameter walk"));
}

}  // namespace
