// Clip events: once per loop at the update that passes their time, calling an operation of a
// component on the animator's object with the event's integer.
#include <gtest/gtest.h>

#include "tests/platform/animation/animation_fixture.h"

using namespace pl;
using namespace pl::test;

namespace {

struct EventScene {
    Calls calls;
    QuietEngine e;
    Creature cr;
    Receiver* receiver = nullptr;

    EventScene(std::shared_ptr<const AnimationClip> clip, bool loop, float speed = 1) {
        auto k = std::make_shared<AnimatorController>();
        k->addState("A", std::move(clip), speed, loop);
        k->addState("Other");
        cr = makeCreature(e, k);
        receiver = &cr.model->addComponent<Receiver>();
        receiver->calls = &calls;
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            e.frame(dt);
    }
};

TEST(ClipEvents, FireOncePerLoopAtTheUpdateThatPassesThem) {
    EventScene s(clipOf("walk", 1, {{0.25f, "Hit", 7}, {0, "Hit", 1}}), true);
    s.frames(24, 0.125f);  // three loops
    EXPECT_EQ(s.calls.lines,
              (std::vector<std::string>{"Hit 1 @1", "Hit 7 @2", "Hit 1 @8", "Hit 7 @10",
                                        "Hit 1 @16", "Hit 7 @18", "Hit 1 @24"}));
}

TEST(ClipEvents, ANonLoopingStateFiresEachEventOnce) {
    EventScene s(clipOf("eat", 0.5f, {{0.5f, "Hit", 3}, {0.25f, "Hit", 2}}), false);
    s.frames(12, 0.125f);
    EXPECT_EQ(s.calls.lines, (std::vector<std::string>{"Hit 2 @2", "Hit 3 @4"}));
}

TEST(ClipEvents, ALongStepFiresEveryLoopItPassedInOrder) {
    EventScene s(clipOf("flap", 0.125f, {{0.0625f, "Hit", 5}, {0.125f, "Hit", 6}}), true);
    s.frames(1, 0.25f);  // two passes in one update
    EXPECT_EQ(s.calls.lines,
              (std::vector<std::string>{"Hit 5 @1", "Hit 6 @1", "Hit 5 @1", "Hit 6 @1"}));
}

TEST(ClipEvents, RestartAndTransitionsStartTheWindowAgain) {
    EventScene s(clipOf("walk", 1, {{0, "Hit", 1}, {0.5f, "Hit", 2}}), true);
    s.frames(5, 0.125f);
    s.cr.animator->play("A", 0, 0);
    s.frames(1, 0.125f);
    s.cr.animator->play("Other");
    s.frames(8, 0.125f);
    EXPECT_EQ(s.calls.lines, (std::vector<std::string>{"Hit 1 @1", "Hit 2 @4", "Hit 1 @6"}))
        << "the state left fires no more events";
}

TEST(ClipEvents, NamedComponentNoArgumentAndMissingReceivers) {
    EventScene s(
        clipOf("walk", 1, {{0.1f, "Receiver.Ping", 9}, {0.2f, "Nobody", 1}, {0.3f, "Hit", 4}}),
        true);
    LogCapture log(s.e.log());
    s.frames(3, 0.125f);
    EXPECT_EQ(s.calls.lines, (std::vector<std::string>{"Ping @1", "Hit 4 @3"}));
    EXPECT_TRUE(log.has("core: no component of Model has operation Nobody"))
        << ::testing::PrintToString(log.lines());
}

// Hides the creature from an event: the later events of that update do not fire.
class Hider : public ComponentOf<Hider> {
    PL_COMPONENT("Hider");

  public:
    void Hide(int) { gameObject().parent()->setActive(false); }
    const OperationTable& operations() const override {
        static const OperationTable t{op("Hide", &Hider::Hide)};
        return t;
    }
};

TEST(ClipEvents, AnEventThatHidesTheObjectEndsTheUpdate) {
    EventScene s(clipOf("walk", 1, {{0.1f, "Hide", 0}, {0.11f, "Hit", 1}}), true);
    s.cr.model->addComponent<Hider>();
    s.frames(1, 0.125f);
    EXPECT_FALSE(s.cr.root->activeSelf());
    EXPECT_TRUE(s.calls.lines.empty());
}

}  // namespace

// Counts its events and, past a limit no update should reach, hides the creature so that a
// step that never ends still ends the test.
class StormCounter : public ComponentOf<StormCounter> {
    PL_COMPONENT("StormCounter");

  public:
    int calls = 0;
    void Tick(int) {
        if (++calls == 1000) gameObject().parent()->setActive(false);
    }
    const OperationTable& operations() const override {
        static const OperationTable t{op("Tick", &StormCounter::Tick)};
        return t;
    }
};

TEST(ClipEvents, AHugeStepFiresABoundedNumberOfEvents) {
    // Speeds that push the state's time past where adding one loop still changes it.
    for (const float speed : {1e30f, 1e20f, 3e38f}) {
        SCOPED_TRACE(speed);
        EventScene s(clipOf("spin", 1, {{0.5f, "Tick", 0}}), true, speed);
        auto& counter = s.cr.model->addComponent<StormCounter>();
        s.frames(3, 1 / 60.0f);
        EXPECT_TRUE(s.cr.root->activeSelf());
        EXPECT_LE(counter.calls, 3 * 9) << "at most nine loops' events per update";
    }
}
