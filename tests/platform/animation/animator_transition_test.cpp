// Transitions: conditions on bool, trigger, float and int parameters, their priority, exit
// times and the content problems that are logged.
#include <gtest/gtest.h>

#include "tests/platform/animation/animation_fixture.h"

using namespace pl;
using namespace pl::test;

namespace {

// Steps small state graphs through the engine and checks which state the animator is in after each
// update. Tests declare parameters and transitions on a controller, create a creature from it,
// change values between frames and read the state's name. Values set before a frame are seen by
// that frame's update, which tests transitions first and then advances the state it ended in. Exit
// times therefore depend on what the previous update passed. Problems in the content are reported
// through the engine log and the faulty part is ignored.
struct ConditionCase {
    AnimatorParameterType type;
    ConditionMode mode;
    float threshold;
    float value;  // set as the parameter's type
    bool moves;
};

class Condition : public ::testing::TestWithParam<ConditionCase> {};

// The two states are joined by one transition with one condition, so after a single frame the
// current state alone tells whether the condition held.
TEST_P(Condition, DecidesWhetherTheTransitionStarts) {
    const ConditionCase& c = GetParam();
    auto k = std::make_shared<AnimatorController>();
    // Built by hand because the type comes from the table, where addBool and its siblings each fix
    // one type.
    AnimatorParameter& p = k->parameters.emplace_back();
    p.name = "p";
    p.type = c.type;
    k->addState("A", clipOf("a", 1));
    k->addState("B", clipOf("b", 1));
    k->addTransition("A", "B").conditions.push_back({"p", c.mode, c.threshold});
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    // The setter has to match the declared type, since a mismatched one is logged and ignored and
    // the condition would then see the default value.
    switch (c.type) {
        case AnimatorParameterType::Bool:
            cr.animator->setBool("p", c.value != 0);
            break;
        case AnimatorParameterType::Trigger:
            // A trigger has no setter for false, so a value of 0 means leaving it unset.
            if (c.value != 0) cr.animator->setTrigger("p");
            break;
        case AnimatorParameterType::Float:
            cr.animator->setFloat("p", c.value);
            break;
        case AnimatorParameterType::Int:
            cr.animator->setInteger("p", static_cast<int>(c.value));
            break;
    }
    e.frame(0.25f);
    EXPECT_EQ(cr.animator->currentState().isName("B"), c.moves);
}

using T = AnimatorParameterType;
using M = ConditionMode;
// The equal-value rows pin down that Greater and Less are strict: 2 against a threshold of 2 moves
// in neither direction, and neither does 3 against 3 for Less on an int.
INSTANTIATE_TEST_SUITE_P(Table, Condition,
                         ::testing::Values(ConditionCase{T::Bool, M::If, 0, 1, true},
                                           ConditionCase{T::Bool, M::If, 0, 0, false},
                                           ConditionCase{T::Bool, M::IfNot, 0, 0, true},
                                           ConditionCase{T::Bool, M::IfNot, 0, 1, false},
                                           ConditionCase{T::Trigger, M::If, 0, 1, true},
                                           ConditionCase{T::Trigger, M::If, 0, 0, false},
                                           ConditionCase{T::Float, M::Greater, 2, 2.5f, true},
                                           ConditionCase{T::Float, M::Greater, 2, 2, false},
                                           ConditionCase{T::Float, M::Less, 2, 1.5f, true},
                                           ConditionCase{T::Float, M::Less, 2, 2, false},
                                           ConditionCase{T::Int, M::Equals, 3, 3, true},
                                           ConditionCase{T::Int, M::Equals, 3, 4, false},
                                           ConditionCase{T::Int, M::NotEqual, 3, 4, true},
                                           ConditionCase{T::Int, M::NotEqual, 3, 3, false},
                                           ConditionCase{T::Int, M::Greater, 3, 4, true},
                                           ConditionCase{T::Int, M::Less, 3, 3, false}));

// Copies the name into a string, so the comparisons are by text and a failure prints the name.
std::string stateOf(const Animator& a) {
    return std::string(a.currentState().name);
}

// Walks one animator around the whole graph, changing one parameter at a time so that a single
// transition can hold at each step. The speed starts at 0, which keeps Walk from moving on to Run
// until it is raised to 3.
TEST(Transitions, BoolFloatAndTriggerInOrder) {
    auto k = std::make_shared<AnimatorController>();
    k->addBool("walk");
    k->addFloat("speed");
    k->addTrigger("jump");
    k->addState("Idle", clipOf("idle", 1));
    k->addState("Walk", clipOf("walk", 1));
    k->addState("Run", clipOf("run", 1));
    k->addState("Jump", clipOf("jump", 0.5f), 1, false);
    k->addTransition("Idle", "Walk").conditions.push_back({"walk", M::If, 0});
    k->addTransition("Walk", "Idle").conditions.push_back({"walk", M::IfNot, 0});
    k->addTransition("Walk", "Run").conditions.push_back({"speed", M::Greater, 2});
    k->addTransition("Run", "Walk").conditions.push_back({"speed", M::Less, 2});
    // An empty source name makes this a transition from any state.
    k->addTransition("", "Jump").conditions.push_back({"jump", M::If, 0});
    auto& land = k->addTransition("Jump", "Idle");
    // No condition is added, so the exit time alone decides when Jump ends.
    land.hasExitTime = true;
    land.exitTime = 1;
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    Animator& a = *cr.animator;

    e.frame(0.25f);
    EXPECT_EQ(stateOf(a), "Idle");
    a.setBool("walk", true);
    e.frame(0.25f);
    EXPECT_EQ(stateOf(a), "Walk");
    a.setFloat("speed", 3);
    e.frame(0.25f);
    EXPECT_EQ(stateOf(a), "Run");
    a.setFloat("speed", 1);
    e.frame(0.25f);
    EXPECT_EQ(stateOf(a), "Walk");
    a.setBool("walk", false);
    e.frame(0.25f);
    EXPECT_EQ(stateOf(a), "Idle");

    a.setTrigger("jump");
    e.frame(0.125f);
    EXPECT_EQ(stateOf(a), "Jump");
    EXPECT_FALSE(a.getBool("jump")) << "the transition consumed the trigger";
    // The state just entered advances within the same update: 0.125 s over the 0.5 s clip is 0.25.
    EXPECT_FLOAT_EQ(a.currentState().normalizedTime, 0.25f);
    e.frame(0.125f);
    e.frame(0.125f);
    e.frame(0.125f);  // normalized time reaches 1
    EXPECT_EQ(stateOf(a), "Jump") << "the exit time is checked at the next update";
    // The three frames before brought the time to 0.5, 0.75 and 1. This update finds that the last
    // step reached the exit time and leaves before advancing Jump again.
    e.frame(0.125f);
    EXPECT_EQ(stateOf(a), "Idle");
}

// With go set, A -> B and A -> C both hold in the first update, and B -> C holds as soon as B is
// entered. Seeing B and then C on separate frames shows both the declaration order and the limit
// of one transition per update.
TEST(Transitions, AnyStateComesFirstThenDeclarationOrderAndOnePerUpdate) {
    auto k = std::make_shared<AnimatorController>();
    k->addBool("go");
    k->addTrigger("hit");
    for (const char* s : {"A", "B", "C", "Hurt"})
        k->addState(s, clipOf(s, 1));
    k->addTransition("A", "B").conditions.push_back({"go", M::If, 0});
    k->addTransition("A", "C").conditions.push_back({"go", M::If, 0});
    k->addTransition("B", "C").conditions.push_back({"go", M::If, 0});
    k->addTransition("", "Hurt").conditions.push_back({"hit", M::If, 0});
    // Needs go to be false, and it stays true to the end. Hurt therefore has no way out, and the
    // second hit tests only whether it restarts.
    k->addTransition("Hurt", "A").conditions.push_back({"go", M::IfNot, 0});
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    Animator& a = *cr.animator;
    a.setBool("go", true);
    e.frame(0.1f);
    EXPECT_EQ(stateOf(a), "B") << "A -> B is declared before A -> C";
    e.frame(0.1f);
    EXPECT_EQ(stateOf(a), "C") << "B -> C waits for the next update";
    a.setTrigger("hit");
    e.frame(0.1f);
    EXPECT_EQ(stateOf(a), "Hurt");
    a.setTrigger("hit");
    e.frame(0.1f);
    EXPECT_EQ(stateOf(a), "Hurt") << "no restart from any state without canTransitionToSelf";
    EXPECT_TRUE(a.getBool("hit")) << "a trigger no transition used stays set";
    // Two updates of 0.1 s on a 1 s clip. A restart by the second hit would have left 0.1. The
    // tolerance is there because 0.1 has no exact binary form.
    EXPECT_NEAR(a.currentState().normalizedTime, 0.2f, 1e-6f);
}

// An exit time below 1 comes round once per loop, and the condition must hold when the update
// looks at it. Here stop is set at 0.75, after 0.5 has gone by, so the chance is missed and the
// next one is at 1.5.
TEST(Transitions, ExitTimeBelowOneFiresAtThatFractionOfALoop) {
    auto k = std::make_shared<AnimatorController>();
    k->addBool("stop");
    k->addState("Walk", clipOf("walk", 1));
    k->addState("Idle", clipOf("idle", 1));
    auto& t = k->addTransition("Walk", "Idle");
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    t.conditions.push_back({"stop", M::If, 0});
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    Animator& a = *cr.animator;
    for (int i = 0; i < 6; ++i)
        e.frame(0.125f);  // 0.75: past this loop's half
    a.setBool("stop", true);
    // These updates take the time from 0.75 to 1.5 in steps of 0.125. At the start of each one the
    // previous step had not yet reached 1.5, so Walk has to stay.
    for (int i = 0; i < 6; ++i) {
        e.frame(0.125f);
        EXPECT_EQ(stateOf(a), "Walk") << "update " << i;
    }
    // The exact value matters: one step short of 1.5 and the next update would rightly stay in
    // Walk.
    ASSERT_FLOAT_EQ(a.currentState().normalizedTime, 1.5f);
    e.frame(0.125f);  // the last update passed 1.5
    EXPECT_EQ(stateOf(a), "Idle");
}

// The offset is a fraction of the destination, not seconds. B starts at 0.5 and 0.25 s of its 2 s
// clip adds 0.125, giving 0.625. Read as seconds, the offset would give 0.25 + 0.125 = 0.375.
TEST(Transitions, OffsetStartsTheDestinationPartWay) {
    auto k = std::make_shared<AnimatorController>();
    k->addTrigger("go");
    k->addState("A", clipOf("a", 1));
    k->addState("B", clipOf("b", 2));
    auto& t = k->addTransition("A", "B");
    t.conditions.push_back({"go", M::If, 0});
    t.offset = 0.5f;
    QuietEngine e;
    Creature cr = makeCreature(e, k);
    cr.animator->setTrigger("go");
    e.frame(0.5f * 0.5f);
    EXPECT_FLOAT_EQ(cr.animator->currentState().normalizedTime, 0.625f);
}

// Three unusable transitions and a bad default state share one controller, so each must be dropped
// without disturbing the rest. The animator falls back to Idle, the first state, and stays there
// for three updates.
TEST(Transitions, BrokenTransitionsAreLoggedAndIgnored) {
    auto k = std::make_shared<AnimatorController>();
    k->addBool("walk", true);
    k->addState("Idle", clipOf("idle", 1));
    k->addState("Walk", clipOf("walk", 1));
    k->addTransition("Idle", "Walk").conditions.push_back({"wlak", M::If, 0});
    k->addTransition("Idle", "Walk");  // no condition, no exit time
    AnimatorTransition bad;
    bad.from = 0;
    bad.to = 7;
    // This condition holds from the start because walk defaults to true, so the missing
    // destination is the one thing that keeps the transition from firing.
    bad.conditions.push_back({"walk", M::If, 0});
    k->transitions.push_back(bad);
    k->defaultState = 5;
    QuietEngine e;
    // Capturing begins before the creature is made, so messages logged while the controller is
    // being set are caught too.
    LogCapture log(e.log());
    Creature cr = makeCreature(e, k);
    for (int i = 0; i < 3; ++i)
        e.frame(0.25f);
    EXPECT_EQ(stateOf(*cr.animator), "Idle");
    EXPECT_TRUE(
        log.has("animator: Model: transition Idle -> Walk tests unknown parameter wlak; "
                "ignored"));
    EXPECT_TRUE(
        log.has("animator: Model: transition Idle -> Walk has neither a condition nor an "
                "exit time; ignored"));
    EXPECT_TRUE(
        log.has("animator: Model: transition 0 -> 7 names a state that does not exist; "
                "ignored"));
    EXPECT_TRUE(log.has("animator: Model: default state 5 does not exist; using Idle"));
}

}  // namespace

namespace {

TEST(ContentNames, TypesAndModesReadBackFromTheirNames) {
    for (auto t : {T::Float, T::Int, T::Bool, T::Trigger}) {
        // Starts from a value other than the expected one, so a lookup that returns true without
        // writing its result fails the check.
        AnimatorParameterType back = t == T::Bool ? T::Int : T::Bool;
        ASSERT_TRUE(animatorParameterTypeFromName(animatorParameterTypeName(t), back));
        EXPECT_EQ(back, t);
    }
    for (auto m : {M::If, M::IfNot, M::Greater, M::Less, M::Equals, M::NotEqual}) {
        ConditionMode back = m == M::If ? M::Less : M::If;
        ASSERT_TRUE(conditionModeFromName(conditionModeName(m), back));
        EXPECT_EQ(back, m);
    }
    AnimatorParameterType t = T::Int;
    EXPECT_FALSE(animatorParameterTypeFromName("bool", t)) << "names are exact";
    ConditionMode m = M::Less;
    EXPECT_FALSE(conditionModeFromName("", m));
    // A failed lookup leaves the caller's variable as it was.
    EXPECT_EQ(t, T::Int);
    EXPECT_EQ(m, M::Less);
}

}  // namespace
