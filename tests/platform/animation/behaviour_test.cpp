// State behaviours: call order across transitions, one update per animation update, per-animator
// clones, and exit paired with enter when the animator goes away.
#include <gtest/gtest.h>

#include "tests/platform/animation/animation_fixture.h"

using namespace pl;
using namespace pl::test;

namespace {

// Records the calls that state behaviours receive and compares them with the exact order and times
// expected. Behaviours in a controller are prototypes: each animator runs its own clones, and
// these carry the same pointer to the test's call list, so one list shows the order across states
// and animators. The tests declare that list before the engine, so it is destroyed after it and
// stays valid for the clones. Most tests step the engine, change something between frames and then
// look at the lines added.
std::shared_ptr<AnimatorController> twoStates(Calls& calls, float fade) {
    auto k = std::make_shared<AnimatorController>();
    k->addTrigger("go");
    k->addState("A", clipOf("a", 1)).behaviours.push_back(recorder(calls, "RA"));
    k->addState("B", clipOf("b", 1)).behaviours.push_back(recorder(calls, "RB"));
    auto& t = k->addTransition("A", "B");
    t.conditions.push_back({"go", ConditionMode::If, 0});
    t.duration = fade;
    return k;
}

// In the frame that takes the transition, A exits with the 0.25 it had after frame 2, since it is
// not advanced again. B is entered and updated at 0.125, already including that frame's step.
TEST(Behaviours, EnterUpdateExitOrderAcrossATransition) {
    Calls calls;
    QuietEngine e;
    Creature cr = makeCreature(e, twoStates(calls, 0));
    e.frame(0.125f);
    e.frame(0.125f);
    cr.animator->setTrigger("go");
    e.frame(0.125f);
    e.frame(0.125f);
    EXPECT_EQ(calls.lines, (std::vector<std::string>{
                               "RA:enter A 0.125000", "RA:update A 0.125000",  // frame 1
                               "RA:update A 0.250000",                         // frame 2
                               "RA:exit A 0.250000", "RB:enter B 0.125000",
                               "RB:update B 0.125000",  // frame 3
                               "RB:update B 0.250000",  // frame 4
                           }));
}

// Behaviours follow the destination from the first update of the fade, although the animator still
// reports a transition. The fade of 0.5 takes four steps of 0.125, and the step that starts it
// counts as the first.
TEST(Behaviours, CrossfadeLeavesTheSourceAtOnceAndUpdatesOnlyTheDestination) {
    Calls calls;
    QuietEngine e;
    Creature cr = makeCreature(e, twoStates(calls, 0.5f));
    e.frame(0.125f);
    calls.lines.clear();
    cr.animator->setTrigger("go");
    for (int i = 0; i < 3; ++i) {
        e.frame(0.125f);
        EXPECT_TRUE(cr.animator->isInTransition()) << "update " << i;
    }
    e.frame(0.125f);
    EXPECT_FALSE(cr.animator->isInTransition());
    // One exit, one enter and one update for each of the four frames.
    ASSERT_EQ(calls.lines.size(), 6u);
    EXPECT_EQ(calls.lines[0], "RA:exit A 0.125000");
    EXPECT_EQ(calls.lines[1], "RB:enter B 0.125000");
    // Finding the prefix at position 0 means the line starts with it.
    for (std::size_t i = 2; i < calls.lines.size(); ++i)
        EXPECT_EQ(calls.lines[i].rfind("RB:update", 0), 0u) << calls.lines[i];
}

// Both animators share one controller, yet count separately: A's clone sees 5 + 2 = 7 updates and
// B's stops at 5 when it is disabled. B's clone can still be read then, so disabling does not
// discard it.
TEST(Behaviours, OneUpdatePerAnimationUpdateAndClonesPerAnimator) {
    Calls calls;
    auto k = twoStates(calls, 0);
    const Recorder* prototype = static_cast<const Recorder*>(k->states[0].behaviours.front().get());
    QuietEngine e;
    Creature a = makeCreature(e, k, "A");
    Creature b = makeCreature(e, k, "B");
    for (int i = 0; i < 5; ++i)
        e.frame(0.1f);
    b.animator->setEnabled(false);
    for (int i = 0; i < 2; ++i)
        e.frame(0.1f);
    // The state name is needed because both states carry a Recorder.
    Recorder* ra = a.animator->getBehaviour<Recorder>("A");
    Recorder* rb = b.animator->getBehaviour<Recorder>("A");
    ASSERT_TRUE(ra && rb);
    EXPECT_NE(ra, rb);
    EXPECT_EQ(ra->updates, 7);
    EXPECT_EQ(rb->updates, 5);
    EXPECT_EQ(prototype->updates, 0) << "the controller's prototype is never called";
    EXPECT_NE(a.animator->getBehaviour<Recorder>("B"), ra) << "each state has its own";
    EXPECT_EQ(a.animator->getBehaviour<Recorder>("Nope"), nullptr);
}

// Hiding calls the exit at once, before another frame. The hidden frame adds no line. After
// showing, the enter arrives with the first update and reports 0.125 in A, so neither B nor its
// time was kept.
TEST(Behaviours, HidingExitsAndShowingEntersTheDefaultStateAgain) {
    Calls calls;
    QuietEngine e;
    Creature cr = makeCreature(e, twoStates(calls, 0));
    cr.animator->setTrigger("go");
    e.frame(0.125f);
    calls.lines.clear();
    cr.root->setActive(false);
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"RB:exit B 0.125000"}));
    e.frame(0.125f);
    cr.root->setActive(true);
    e.frame(0.125f);
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"RB:exit B 0.125000", "RA:enter A 0.125000",
                                                     "RA:update A 0.125000"}));
}

// The three lines are enter, update and exit. The exit still reports 0.125, so the frame after the
// destroy did not advance the state.
TEST(Behaviours, DestroyingThePlayingAnimatorExitsItsState) {
    Calls calls;
    QuietEngine e;
    Creature cr = makeCreature(e, twoStates(calls, 0));
    e.frame(0.125f);
    e.destroy(*cr.root);
    e.frame(0.125f);
    EXPECT_EQ(calls.lines.back(), "RA:exit A 0.125000");
    EXPECT_EQ(calls.lines.size(), 3u) << "no update after the destroy was asked for";
}

// Reaches the object layout the creatures use: the animator on the creature's first child.
class ParentNamer : public BehaviourOf<ParentNamer> {
  public:
    Calls* calls = nullptr;
    // Needs an animator whose object has a parent, as makeCreature builds it, and a call list set
    // beforehand: neither pointer is tested.
    void onStateEnter(Animator& a, const AnimatorStateInfo&, int layer) override {
        calls->add(a.gameObject().parent()->name() + " layer " + std::to_string(layer));
    }
};

// Restarts its own state on its second update, like a button press in the middle of a state.
class Restarter : public BehaviourOf<Restarter> {
  public:
    Calls* calls = nullptr;
    // Not reset on enter, so the count runs on through the restart and reaches 2 just once.
    // Resetting it would restart the state again and again.
    int updates = 0;
    void onStateEnter(Animator&, const AnimatorStateInfo& s, int) override {
        calls->add("enter " + std::to_string(s.normalizedTime));
    }
    void onStateUpdate(Animator& a, const AnimatorStateInfo&, int) override {
        if (++updates == 2) a.play("A", 0, 0);
    }
    void onStateExit(Animator&, const AnimatorStateInfo& s, int) override {
        calls->add("exit " + std::to_string(s.normalizedTime));
    }
};

// The second update reaches 0.5 and asks for the restart from inside the behaviour's own call. The
// exit then reports 0.5, and the third frame enters at 0.25 again. The two behaviours are called
// in list order, so the parent's name comes before the enter line.
TEST(Behaviours, ReachTheObjectAndMayRestartTheirState) {
    Calls calls;
    auto namer = std::make_shared<ParentNamer>();
    namer->calls = &calls;
    auto restarter = std::make_shared<Restarter>();
    restarter->calls = &calls;
    auto k = std::make_shared<AnimatorController>();
    auto& s = k->addState("A", clipOf("a", 1));
    s.behaviours = {namer, restarter};
    QuietEngine e;
    makeCreature(e, k, "Cat");
    for (int i = 0; i < 3; ++i)
        e.frame(0.25f);
    EXPECT_EQ(calls.lines,
              (std::vector<std::string>{"Cat layer 0", "enter 0.250000", "exit 0.500000",
                                        "Cat layer 0", "enter 0.250000"}));
}

// Swaps the controller from inside a behaviour: takes effect after the update.
class Swapper : public BehaviourOf<Swapper> {
  public:
    std::shared_ptr<const AnimatorController> next;
    void onStateUpdate(Animator& a, const AnimatorStateInfo&, int) override {
        // Called while the animator is still going through this state's behaviours, so the old
        // controller has to stay usable until that update ends.
        a.setController(next);
    }
};

TEST(Behaviours, ControllerSwappedFromABehaviourTakesEffectAfterTheUpdate) {
    Calls calls;
    auto second = std::make_shared<AnimatorController>();
    second->addState("Other", clipOf("o", 1)).behaviours.push_back(recorder(calls, "R2"));
    auto swapper = std::make_shared<Swapper>();
    swapper->next = second;
    auto first = std::make_shared<AnimatorController>();
    // The swapper stands before the recorder, so the line R1:update shows that behaviours later in
    // the list still get their call after the swap was asked for.
    first->addState("A", clipOf("a", 1)).behaviours = {swapper, recorder(calls, "R1")};
    QuietEngine e;
    Creature cr = makeCreature(e, first);
    e.frame(0.25f);
    // Read before the second frame: the new controller's default state is already current, while
    // its enter call comes with the next update.
    EXPECT_TRUE(cr.animator->currentState().isName("Other"));
    e.frame(0.25f);
    EXPECT_EQ(calls.lines, (std::vector<std::string>{
                               "R1:enter A 0.250000", "R1:update A 0.250000", "R1:exit A 0.250000",
                               "R2:enter Other 0.250000", "R2:update Other 0.250000"}));
}

}  // namespace
