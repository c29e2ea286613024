/*
 * Tests the work that components leave for later: coroutines that wait, operations called by name
 * after a delay, and operations called with typed or text arguments. The fixture owns one object
 * with a Waiter, whose routines and Mark operation write the current frame number into a shared
 * list, so a line such as "next@2" tells which frame a step ran in. Frames are 0.1 s unless a test
 * says otherwise, which turns delays into frame counts. The last test covers the random generator
 * on its own.
 */
#include <gtest/gtest.h>

#include "tests/platform/core/probe.h"

using namespace pl;

namespace {

class Waiter : public ComponentOf<Waiter> {
    PL_COMPONENT("Waiter");

  public:
    // Points at the fixture's list and is used without a null check, so it must be set before a
    // routine starts or Mark is called.
    std::vector<std::string>* out = nullptr;
    bool flag = false;

    Routine frames() {
        out->push_back("start@" + std::to_string(time().frameCount()));
        co_await next_frame();
        out->push_back("next@" + std::to_string(time().frameCount()));
    }
    Routine seconds(float s) {
        co_await wait_seconds(s);
        out->push_back("game@" + std::to_string(time().frameCount()));
    }
    Routine realtime(float s) {
        co_await wait_seconds_realtime(s);
        out->push_back("real@" + std::to_string(time().frameCount()));
    }
    Routine untilFlag() {
        // The condition captures this and reads the flag afresh when the engine checks it, so a
        // test can release the routine by setting the flag between frames.
        co_await until([this] { return flag; });
        out->push_back("until@" + std::to_string(time().frameCount()));
    }
    Routine endOfFrame() {
        co_await end_of_frame();
        out->push_back("eof@" + std::to_string(time().frameCount()));
        co_await end_of_frame();
        out->push_back("eof2@" + std::to_string(time().frameCount()));
    }
    Routine forever() {
        // Has no end of its own: it goes on until it is stopped or its object is hidden or
        // destroyed.
        for (;;) {
            out->push_back("tick");
            co_await next_frame();
        }
    }
    void Mark() { out->push_back("Mark@" + std::to_string(time().frameCount())); }
    void Kill() { engine().destroy(gameObject()); }
    const OperationTable& operations() const override {
        // These names are what invoke, call and the text calls look up; a method missing here
        // can't be reached by name.
        static const OperationTable t{op("Mark", &Waiter::Mark), op("Kill", &Waiter::Kill)};
        return t;
    }
};

struct Fixture : ::testing::Test {
    Engine e;
    std::vector<std::string> out;
    Waiter* w = nullptr;
    void SetUp() override {
        auto& o = e.createObject("w");
        w = &o.addComponent<Waiter>();
        w->out = &out;
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            e.frame(dt);
    }
};

}  // namespace

TEST_F(Fixture, NextFrameResumesOnTheFollowingFrame) {
    // One frame goes by first, so the routine starts with the counter at 1 and not at 0.
    e.frame(0.1f);
    w->startRoutine(w->frames());
    EXPECT_EQ(out, (std::vector<std::string>{"start@1"})) << "the first step runs at once";
    frames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"start@1", "next@2"}));
    EXPECT_EQ(e.routines().count(), 0u);
}

TEST_F(Fixture, GameSecondsStandStillAtTimeScaleZeroRealtimeDoesNot) {
    w->startRoutine(w->seconds(0.5f));
    w->startRoutine(w->realtime(0.5f));
    // Both waits have begun by now. Game time stands still for ten frames while real time adds 0.1
    // s a frame, so the realtime wait of 0.5 s ends in frame 5.
    e.time().setTimeScale(0);
    frames(10);
    EXPECT_EQ(out, (std::vector<std::string>{"real@5"}));
    e.time().setTimeScale(1);
    // The game wait has used up none of its 0.5 s, so it needs the full five frames after frame 10
    // and ends in frame 15.
    frames(5);
    EXPECT_EQ(out, (std::vector<std::string>{"real@5", "game@15"}));
}

TEST_F(Fixture, UntilAndEndOfFrame) {
    w->startRoutine(w->untilFlag());
    frames(3);
    EXPECT_TRUE(out.empty());
    w->flag = true;
    frames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"until@4"}));
    out.clear();
    e.frame(0.1f);
    // Started between frames 5 and 6, so the first wait ends with frame 6. The second wait begins
    // at that frame's end and must last until the end of frame 7, not resume in the same pass.
    w->startRoutine(w->endOfFrame());
    EXPECT_TRUE(out.empty());
    e.frame(0.1f);
    EXPECT_EQ(out, (std::vector<std::string>{"eof@6"}));
    e.frame(0.1f);
    EXPECT_EQ(out, (std::vector<std::string>{"eof@6", "eof2@7"}));
}

TEST_F(Fixture, RoutineEndsWhenObjectHiddenOrDestroyed) {
    w->startRoutine(w->forever());
    frames(2);
    // One tick comes from the start itself and one from each of the two frames.
    EXPECT_EQ(out.size(), 3u);
    w->gameObject().setActive(false);
    // Hiding removes the routine at once, without a frame in between.
    EXPECT_EQ(e.routines().count(), 0u);
    w->gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(out.size(), 3u) << "a hidden object's routines do not come back";
    w->startRoutine(w->forever());
    // Destruction is deferred, so the count is read after frames have run.
    e.destroy(w->gameObject());
    frames(2);
    EXPECT_EQ(e.routines().count(), 0u);
}

TEST_F(Fixture, StopRoutineAndStopAll) {
    RoutineId id = w->startRoutine(w->forever());
    EXPECT_TRUE(w->isRoutineRunning(id));
    w->stopRoutine(id);
    EXPECT_FALSE(w->isRoutineRunning(id));
    frames(2);
    // The single line is the tick written by the start; the stopped routine adds none.
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(Fixture, ScheduledCallRunsAfterDelayOnALaterFrame) {
    e.frame(0.1f);
    w->invoke("Mark", 0);
    EXPECT_TRUE(out.empty()) << "never inside the scheduling call";
    e.frame(0.1f);
    EXPECT_EQ(out, (std::vector<std::string>{"Mark@2"}));
    // Scheduled after frame 2, so 1.0 s is due ten frames later, in frame 12. Nine frames reach
    // just 0.9 s.
    w->invoke("Mark", 1.0f);
    EXPECT_TRUE(w->isInvoking("Mark"));
    frames(9);
    EXPECT_EQ(out.size(), 1u);
    frames(1);
    EXPECT_EQ(out.back(), "Mark@12");
}

TEST_F(Fixture, ScheduledCallStandsStillAtTimeScaleZero) {
    w->invoke("Mark", 0.5f);
    e.time().setTimeScale(0);
    frames(20);
    EXPECT_TRUE(out.empty());
    e.time().setTimeScale(1);
    frames(5);
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(Fixture, ScheduledCallDroppedWithItsObject) {
    w->invoke("Mark", 0.2f);
    // Destroyed before the 0.2 s are over. The pending call is taken out of the queue as well, not
    // merely skipped, so the count falls to zero.
    e.destroy(w->gameObject());
    frames(5);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(e.calls().count(), 0u);
}

TEST_F(Fixture, RepeatingCallAndCancel) {
    // The first number is the delay to the first call, the second the time between calls.
    w->invokeRepeating("Mark", 0.1f, 0.2f);
    frames(7);  // 0.7 s: at 0.1, 0.3, 0.5, 0.7
    EXPECT_EQ(out.size(), 4u);
    w->cancelInvoke("Mark");
    frames(5);
    EXPECT_EQ(out.size(), 4u);
}

TEST_F(Fixture, UnknownOperationAndWrongArgumentAreLogged) {
    LogCapture cap(e.log());
    e.log().setStderr(false);
    EXPECT_FALSE(w->call("Nope"));
    EXPECT_TRUE(cap.contains("has no operation Nope"));
    // The text form names the component type, then the operation, and runs it at once, with no
    // frame needed.
    EXPECT_TRUE(e.callOperationText(w->gameObject(), "Waiter.Mark", ""));
    EXPECT_EQ(out.size(), 1u);
    EXPECT_FALSE(e.callOperationText(w->gameObject(), "Missing.Mark", ""));
    EXPECT_TRUE(cap.contains("has no component Missing"));
}

TEST(Operations, ArgumentsConvertBetweenIntAndFloatAndFromText) {
    // Has one operation for each kind of argument, and each stores what it got, so the test can
    // see the value after conversion.
    struct Taker : ComponentOf<Taker> {
        PL_COMPONENT("Taker");

        int i = 0;
        float f = 0;
        std::string s;
        bool b = false;
        GameObject* o = nullptr;
        void I(int v) { i = v; }
        void F(float v) { f = v; }
        void S(const std::string& v) { s = v; }
        void B(bool v) { b = v; }
        void O(GameObject* v) { o = v; }
        const OperationTable& operations() const override {
            static const OperationTable t{op("I", &Taker::I), op("F", &Taker::F),
                                          op("S", &Taker::S), op("B", &Taker::B),
                                          op("O", &Taker::O)};
            return t;
        }
    };
    Engine e;
    e.log().setStderr(false);
    auto& obj = e.createObject("obj");
    auto& t = obj.addComponent<Taker>();
    // A float given to an int operation is cut toward zero, not rounded: 2.9 becomes 2.
    EXPECT_TRUE(t.call("I", 2.9f));
    EXPECT_EQ(t.i, 2);
    EXPECT_TRUE(t.call("F", 3));
    EXPECT_EQ(t.f, 3.0f);
    // Numbers convert among themselves, but an int isn't turned into a string; the call is
    // refused.
    EXPECT_FALSE(t.call("S", 3));
    EXPECT_TRUE(e.callOperationText(obj, "Taker.S", "hello world"));
    EXPECT_EQ(t.s, "hello world");
    EXPECT_TRUE(e.callOperationText(obj, "Taker.B", "true"));
    EXPECT_TRUE(t.b);
    // For an object argument the text is taken as an object's name and looked up in the engine.
    EXPECT_TRUE(e.callOperationText(obj, "Taker.O", "obj"));
    EXPECT_EQ(t.o, &obj);
    // The whole text has to be a number. Trailing characters make the call fail instead of passing
    // 12.
    EXPECT_FALSE(e.callOperationText(obj, "Taker.I", "12x"));
    // GameObject takes the place of a component name here and reaches the object itself.
    EXPECT_TRUE(e.callOperationText(obj, "GameObject.SetActive", "false"));
    EXPECT_FALSE(obj.activeSelf());
}

TEST(Random, RangesAndSeeds) {
    // Two generators with one seed are kept in step, so both must make the same draws in the same
    // order.
    Random a(7), b(7);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        int v = a.range(5, 10);
        EXPECT_EQ(v, b.range(5, 10)) << "same seed, same sequence";
        ASSERT_GE(v, 5);
        ASSERT_LT(v, 10) << "integer ranges are half-open";
        sawLo |= v == 5;
        sawHi |= v == 9;
        float f = a.range(-1.0f, 1.0f);
        // The result isn't needed, but the draw is: without it b would fall behind a and the
        // integer comparison would fail in a later round.
        b.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        Vec2 d = a.insideUnitCircle();
        b.insideUnitCircle();
        ASSERT_LE(d.x * d.x + d.y * d.y, 1.0f);
    }
    // Both 5 and 9 must turn up in 2000 draws, which shows that the ends of the range can be
    // reached.
    EXPECT_TRUE(sawLo && sawHi);
    // An empty range gives its lower bound.
    EXPECT_EQ(a.range(3, 3), 3);
}
