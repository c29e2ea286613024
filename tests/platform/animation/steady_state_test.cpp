// A hundred creatures: the animation step allocates nothing once running, and stays cheap.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "tests/platform/animation/allocation_counter.h"
#include "tests/platform/animation/animation_fixture.h"

using namespace pl;
using namespace pl::test;

namespace {

// Stands in for the creatures' per-state behaviour: reads the state every update.
class Stepper : public BehaviourOf<Stepper> {
  public:
    float travelled = 0;
    int loops = 0;
    void onStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
        travelled += s.speed;
        // The whole part of normalizedTime is the number of finished passes: 2.75 gives 2.
        loops = static_cast<int>(s.normalizedTime);
    }
};

// Receives the clips' events. An event names its target as text, and the operation table links
// "sesCal" to the method, so the name here must match the one in gait().
class Sound : public ComponentOf<Sound> {
    PL_COMPONENT("Sound");

  public:
    int played = 0;
    void sesCal(int index) { played += index; }
    const OperationTable& operations() const override {
        static const OperationTable t{op("sesCal", &Sound::sesCal)};
        return t;
    }
};

// Makes a clip that starts and ends on the same pose, so looping shows no jump. Its events fall at
// a quarter and three quarters of the length, for 0.8 s at 0.2 and 0.6, and one full pass adds 1 +
// 2 = 3 to Sound::played.
std::shared_ptr<AnimationClip> gait(const char* name, float length, float swing) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    for (const char* part : {"Body", "Body/Head", "Body/Tail"}) {
        PartCurves& p = c->parts.emplace_back();
        p.path = part;
        p.interpolation = Interpolation::Smooth;
        p.eulerAngles = {
            {0, {0, -swing, 0}}, {length / 2, {0, swing, 0}}, {length, {0, -swing, 0}}};
        p.position = {{0, {0, 0, 0}}, {length / 2, {0, 0.1f, 0}}, {length, {0, 0, 0}}};
    }
    c->events = {{length / 4, "sesCal", 1}, {length * 3 / 4, "sesCal", 2}};
    c->finish();
    return c;
}

TEST(SteadyState, HundredAnimatorsAllocateNothingPerUpdate) {
    auto k = std::make_shared<AnimatorController>();
    k->addBool("walk");
    k->addTrigger("hop");
    k->addState("Idle", gait("idle", 1.5f, 5)).behaviours.push_back(std::make_shared<Stepper>());
    k->addState("Walk", gait("walk", 0.8f, 20), 1.2f)
        .behaviours.push_back(std::make_shared<Stepper>());
    k->addState("Hop", gait("hop", 0.4f, 30), 1, false);
    k->addTransition("Idle", "Walk").conditions.push_back({"walk", ConditionMode::If, 0});
    auto& back = k->addTransition("Walk", "Idle");
    back.conditions.push_back({"walk", ConditionMode::IfNot, 0});
    back.duration = 0.2f;
    // The empty source name ties the hop to no particular state, so the trigger can interrupt Idle
    // as well as Walk.
    k->addTransition("", "Hop").conditions.push_back({"hop", ConditionMode::If, 0});
    auto& land = k->addTransition("Hop", "Idle");
    // Landing has no condition: the hop leaves for Idle by its exit time alone.
    land.hasExitTime = true;
    land.duration = 0.1f;

    QuietEngine e;
    std::vector<Creature> herd;
    for (int i = 0; i < 100; ++i) {
        std::string name = "c";
        name += std::to_string(i);
        herd.push_back(makeCreature(e, k, name));
        // gait() also has curves for Body/Tail, so the tail must exist under the body or those
        // curves would have nothing to move.
        e.createObject("Tail", herd.back().body);
        herd.back().model->addComponent<Sound>();
    }
    auto& system = e.services().get<AnimationSystem>();
    const float dt = 1 / 60.f;
    // Adding the index staggers the herd, so only two or three creatures toggle their walk in the
    // same frame. Within 120 frames each creature toggles three times and is told to hop at least
    // once.
    auto drive = [&](int frame) {
        for (std::size_t i = 0; i < herd.size(); ++i) {
            if ((frame + static_cast<int>(i)) % 40 == 0)
                herd[i].animator->setBool("walk", !herd[i].animator->getBool("walk"));
            if ((frame + static_cast<int>(i)) % 97 == 0) herd[i].animator->setTrigger("hop");
        }
    };
    for (int f = 0; f < 120; ++f) {  // warm up: every state, transition and fade has run
        drive(f);
        e.frame(dt);
    }

    // The counter sees allocations at all (so the zero below means something).
    startCountingAllocations();
    std::vector<int> probe(100, 1);
    // Sizing the vector in its constructor takes exactly one allocation.
    ASSERT_EQ(stopCountingAllocations(), 1) << probe[99];

    // What a step costs is the frame benchmarks' matter; here it is counted: no allocation.
    startCountingAllocations();
    const int updates = 600;
    for (int f = 0; f < updates; ++f) {
        // Parameter changes happen while counting, so setting them must not allocate either. The
        // system is then stepped directly, which keeps the rest of the engine's frame out of the
        // count.
        drive(f);
        system.animate(e, dt);
    }
    EXPECT_EQ(stopCountingAllocations(), 0);

    int played = 0;
    for (const Creature& c : herd)
        played += c.model->getComponent<Sound>()->played;
    // The sum adds up event arguments (1 or 2), not calls. Together with the rotation check it
    // rules out a count of zero that came from animators doing nothing.
    EXPECT_GT(played, 100) << "events fired";
    EXPECT_NE(herd[0].head->localRotation(), Quat::identity()) << "poses were written";
}

}  // namespace
