/*
 * Feeds touch, mouse, key and stick events into an Input service and checks what can be read back
 * after an engine frame. The fixture registers Input with a real Engine, so a test feeds events,
 * calls frame() and then compares state. How many events go in before a frame matters, because
 * several tests are about what happens when they pile up between two frames. Touch state is
 * compared as a single string built by touches(), and complaints are read from a log capture. The
 * last test needs no engine and checks key name folding directly.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/input/internal/key_names.h"

using namespace pl;

namespace {

// An engine with the input service as its only system; frames are 1/60 s.
struct InputFixture : ::testing::Test {
    Engine engine;
    // Borrowed pointer: SetUp hands the service itself to the engine, which owns it from then on.
    // It is null until SetUp has run.
    Input* input = nullptr;
    // Must stay below engine: members are built in declaration order, and this one needs
    // engine.log() to exist already. It is also destroyed before the engine.
    LogCapture logs{engine.log()};

    void SetUp() override {
        engine.log().setStderr(false);
        input = &engine.addSystemService(std::make_unique<Input>(engine.log()));
    }
    void frame() { engine.frame(1 / 60.0f); }

    // "id:Phase@x,y+dx,dy" per touch, in platform order.
    std::string touches() const {
        std::ostringstream s;
        for (int i = 0; i < input->touchCount(); ++i) {
            const Touch& t = input->touch(i);
            if (i) s << " ";
            // The "+" is a fixed separator and not a sign, so a negative delta prints as
            // "+-20,10".
            s << t.fingerId << ":" << touchPhaseName(t.phase) << "@" << t.position.x << ","
              << t.position.y << "+" << t.deltaPosition.x << "," << t.deltaPosition.y;
        }
        return s.str();
    }
};

}  // namespace

TEST_F(InputFixture, TwoFingersThroughTheirPhasesAcrossFrames) {
    // One frame of the script: feed runs before the frame, expected is touches() after it.
    struct Step {
        std::function<void(Input&)> feed;
        std::string expected;
    };
    // The steps share one Input and build on each other, so their order is part of the test.
    // Finger 7 is listed before finger 3 throughout because it came down first; the ids do not
    // sort the list.
    const std::vector<Step> steps = {
        {[](Input& in) { in.feedTouch(7, TouchPhase::Began, 10, 20); }, "7:Began@10,20+0,0"},
        {[](Input& in) {
             in.feedTouch(3, TouchPhase::Began, 100, 200);
             // The delta is measured from the previous frame: 15-10 = 5 and 22-20 = 2.
             in.feedTouch(7, TouchPhase::Moved, 15, 22);
         },
         "7:Moved@15,22+5,2 3:Began@100,200+0,0"},
        {[](Input&) {}, "7:Stationary@15,22+0,0 3:Stationary@100,200+0,0"},
        {[](Input& in) {
             // The lift carries its own last movement, from x 15 to 16, so an Ended touch can have
             // a delta other than zero.
             in.feedTouch(7, TouchPhase::Ended, 16, 22);
             // Two moves within one frame merge into one. The last position wins, and the delta
             // spans the whole frame: from 100,200 to 80,210 is -20,10, not the -10,10 of the
             // second move alone.
             in.feedTouch(3, TouchPhase::Moved, 90, 200);
             in.feedTouch(3, TouchPhase::Moved, 80, 210);
         },
         "7:Ended@16,22+1,0 3:Moved@80,210+-20,10"},
        {[](Input& in) { in.feedTouch(3, TouchPhase::Cancelled, 80, 210); },
         "3:Cancelled@80,210+0,0"},
        {[](Input&) {}, ""},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].feed(*input);
        frame();
        EXPECT_EQ(touches(), steps[i].expected) << "frame " << i;
    }
}

TEST_F(InputFixture, PressAndReleaseBetweenTwoFramesAreSeenInTwoFrames) {
    input->feedTouch(1, TouchPhase::Began, 5, 5);
    // A touch shows one phase per frame, so this release is held back for the next frame.
    // Otherwise a quick tap would never be seen as Began.
    input->feedTouch(1, TouchPhase::Ended, 5, 5);
    input->feedTouch(2, TouchPhase::Began, 9, 9);  // fed after the release: waits with it
    frame();
    EXPECT_EQ(touches(), "1:Began@5,5+0,0");
    frame();
    EXPECT_EQ(touches(), "1:Ended@5,5+0,0 2:Began@9,9+0,0");
    frame();
    // Finger 1 is gone after the single frame in which it was Ended, and finger 2 has not moved
    // since.
    EXPECT_EQ(touches(), "2:Stationary@9,9+0,0");
}

TEST_F(InputFixture, AFingerReusedRightAfterItsReleaseComesBackNextFrame) {
    input->feedTouch(1, TouchPhase::Began, 5, 5);
    frame();
    input->feedTouch(1, TouchPhase::Ended, 6, 5);
    // The same id cannot be Ended and Began in one frame, so the new press waits. It then starts
    // with a zero delta instead of a jump from 6,5 to 50,50.
    input->feedTouch(1, TouchPhase::Began, 50, 50);
    frame();
    EXPECT_EQ(touches(), "1:Ended@6,5+1,0");
    frame();
    EXPECT_EQ(touches(), "1:Began@50,50+0,0");
}

TEST_F(InputFixture, CancellingAllTouchesEndsEveryFingerDown) {
    input->feedTouch(1, TouchPhase::Began, 5, 5);
    input->feedTouch(2, TouchPhase::Began, 9, 9);
    frame();
    // The call takes no positions, so each finger reports its last known one with no movement. The
    // touches then stay listed for one frame, as with a normal lift.
    input->cancelAllTouches();
    frame();
    EXPECT_EQ(touches(), "1:Cancelled@5,5+0,0 2:Cancelled@9,9+0,0");
    EXPECT_TRUE(input->getMouseButtonUp(0)) << "the finger that drove the pointer lets go";
    frame();
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputFixture, EventsForFingersThatAreNotDownAreLoggedAndIgnored) {
    // Neither finger ever began. The two events are logged with different wording, moved or
    // lifted, and neither creates a touch.
    input->feedTouch(4, TouchPhase::Moved, 1, 1);
    input->feedTouch(5, TouchPhase::Ended, 1, 1);
    frame();
    EXPECT_EQ(input->touchCount(), 0);
    EXPECT_TRUE(logs.has("input: finger 4 moved but is not down; ignored"));
    EXPECT_TRUE(logs.has("input: finger 5 lifted but is not down; ignored"));
}

TEST_F(InputFixture, FirstFingerDrivesThePrimaryPointerAndMouseX) {
    input->feedTouch(1, TouchPhase::Began, 100, 100);
    frame();
    EXPECT_TRUE(input->getMouseButtonDown(0));
    EXPECT_TRUE(input->getMouseButton(0));
    EXPECT_EQ(input->mousePosition(), (Vec2{100, 100}));
    EXPECT_FLOAT_EQ(input->getAxis("Mouse X"), 0) << "the first sample is no movement";

    input->feedTouch(2, TouchPhase::Began, 300, 300);  // a second finger leaves the pointer alone
    input->feedTouch(1, TouchPhase::Moved, 130, 100);
    frame();
    EXPECT_FALSE(input->getMouseButtonDown(0));
    EXPECT_TRUE(input->getMouseButton(0));
    EXPECT_EQ(input->mousePosition(), (Vec2{130, 100}));
    // The axis is a tenth of the pointer's movement in this frame: (130-100) * 0.1 = 3.
    EXPECT_FLOAT_EQ(input->getAxis("Mouse X"), 3.0f);

    input->feedTouch(1, TouchPhase::Ended, 130, 100);
    frame();
    EXPECT_TRUE(input->getMouseButtonUp(0));
    EXPECT_FALSE(input->getMouseButton(0));
    EXPECT_FLOAT_EQ(input->getAxis("Mouse X"), 0);
    // Button up lasts exactly one frame, so a second frame without events clears it.
    frame();
    EXPECT_FALSE(input->getMouseButtonUp(0));
    EXPECT_FALSE(input->mouseIsOwnPointer());
}

TEST_F(InputFixture, MouseAsTouchMakesButtonZeroTouchZero) {
    InputOptions o;
    o.mouseAsTouch = true;
    input->setOptions(o);
    // The move comes before the press, so the touch begins at 40,60 with no delta.
    input->feedMouseMove(40, 60);
    input->feedMouseButton(0, true);
    frame();
    EXPECT_EQ(touches(), "0:Began@40,60+0,0");
    EXPECT_TRUE(input->getMouseButtonDown(0));
    input->feedMouseMove(50, 60);
    frame();
    EXPECT_EQ(touches(), "0:Moved@50,60+10,0");
    input->feedMouseButton(1, true);  // other buttons are no touch
    frame();
    EXPECT_EQ(touches(), "0:Stationary@50,60+0,0");
    input->feedMouseButton(0, false);
    input->feedMouseMove(70, 70);  // after the release: no touch moves
    frame();
    // The touch ends where the button was released; the later move to 70,70 leaves no trace in it.
    EXPECT_EQ(touches(), "0:Ended@50,60+0,0");
    frame();
    EXPECT_EQ(touches(), "");
    EXPECT_FALSE(input->mouseIsOwnPointer()) << "the mirrored mouse is served as touch 0";
}

TEST_F(InputFixture, MouseClickBetweenFramesIsDownThenUp) {
    input->feedMouseMove(10, 10);
    input->feedMouseButton(0, true);
    // Press and release arrive before the same frame and are spread over two, as with a quick tap:
    // down in the first, up in the second.
    input->feedMouseButton(0, false);
    frame();
    EXPECT_TRUE(input->getMouseButtonDown(0));
    EXPECT_FALSE(input->getMouseButtonUp(0));
    EXPECT_EQ(input->touchCount(), 0) << "a real mouse is no touch without mouseAsTouch";
    EXPECT_TRUE(input->mouseIsOwnPointer());
    frame();
    EXPECT_FALSE(input->getMouseButton(0));
    EXPECT_TRUE(input->getMouseButtonUp(0));
}

TEST_F(InputFixture, AxesFollowKeysAndRestAtZero) {
    struct Case {
        std::vector<std::string> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel out, as left and right give -1 + 1 = 0, while the two axes are
    // independent. The mixed spellings ("A", "Right Arrow") check that fed names are folded before
    // they reach an axis.
    const std::vector<Case> cases = {
        {{}, 0, 0},           {{"right"}, 1, 0},
        {{"left"}, -1, 0},    {{"d"}, 1, 0},
        {{"A"}, -1, 0},       {{"left", "right"}, 0, 0},
        {{"up"}, 0, 1},       {{"W", "Right Arrow"}, 1, 1},
        {{"s", "a"}, -1, -1}, {{"down", "w"}, 0, 0},
        {{"space"}, 0, 0},
    };
    for (const Case& c : cases) {
        for (const auto& k : c.held)
            input->feedKey(k, true);
        frame();
        EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), c.horizontal)
            << ::testing::PrintToString(c.held);
        EXPECT_FLOAT_EQ(input->getAxis("Vertical"), c.vertical) << ::testing::PrintToString(c.held);
        // The cases share one Input, so the keys have to be let go here or they would add to the
        // next case.
        for (const auto& k : c.held)
            input->feedKey(k, false);
        frame();
        EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 0) << "released keys rest at 0";
        EXPECT_FLOAT_EQ(input->getAxis("Vertical"), 0);
    }
}

TEST_F(InputFixture, StickAxisHasADeadZoneAndLosesToAHeldKey) {
    struct Case {
        float stick;
        bool rightHeld;
        float expected;
    };
    // Values up to and including 0.19 read as 0, and the rest is stretched to fill 0 to 1, so the
    // axis does not jump at the edge. For -0.6 that gives -(0.41 / 0.81), about -0.506. With the
    // right key held the same stick reads 1: the key replaces the stick and is not added to it.
    const float dead = 0.19f;
    const std::vector<Case> cases = {
        {0.1f, false, 0}, {-0.19f, false, 0},
        {1.0f, false, 1}, {-0.6f, false, -(0.6f - dead) / (1 - dead)},
        {-0.6f, true, 1}, {3.0f, false, 1},  // clamped
    };
    for (const Case& c : cases) {
        input->setStickAxis("Horizontal", c.stick);
        if (c.rightHeld) input->feedKey("right", true);
        frame();
        EXPECT_NEAR(input->getAxis("Horizontal"), c.expected, 1e-6) << c.stick;
        // Sent in every case, even if the key was not pressed. It is taken up by the frame of the
        // next case.
        input->feedKey("right", false);
    }
    input->setStickAxis("Horizontal", 0);
    frame();
    EXPECT_FLOAT_EQ(input->getAxis("Horizontal"), 0);
}

TEST_F(InputFixture, KeysReportDownOnceAndIgnoreRepeats) {
    // The three spellings used here, "Escape", "escape" and "esc", all mean the same key.
    input->feedKey("Escape", true);
    frame();
    EXPECT_TRUE(input->getKeyDown("escape"));
    EXPECT_TRUE(input->getKey("esc"));
    // The key is already held, so another down event is no new press: getKeyDown stays false while
    // getKey stays true.
    input->feedKey("escape", true);  // auto-repeat
    frame();
    EXPECT_FALSE(input->getKeyDown("escape"));
    EXPECT_TRUE(input->getKey("escape"));
    input->feedKey("escape", false);
    frame();
    EXPECT_TRUE(input->getKeyUp("escape"));
    EXPECT_FALSE(input->getKey("escape"));
}

TEST_F(InputFixture, UnknownAxisReadsZeroAndIsLoggedOnce) {
    frame();
    // Read twice on purpose, so that the count below shows the second read adds no line.
    EXPECT_FLOAT_EQ(input->getAxis("Fire1"), 0);
    EXPECT_FLOAT_EQ(input->getAxis("Fire1"), 0);
    EXPECT_EQ(logs.count("input: no axis named \"Fire1\"; read as 0"), 1);
}

TEST(KeyNames, AliasesFoldToOneName) {
    // Case and inner spaces are dropped, and "arrow" goes whether it stands before or after the
    // direction. "Enter" and "ESC" map to a longer or different name, while "space" stays as it
    // is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Up Arrow", "up"}, {"UpArrow", "up"},   {"ArrowLeft", "left"},
        {"ESC", "escape"},  {"Enter", "return"}, {"Left Shift", "leftshift"},
        {"W", "w"},         {"space", "space"},  {"  ", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(canonicalKeyName(in), out) << in;
}
