// The touch controls through the real input and user-interface event services: joystick drags,
// button and pinch scaling, and the ray switch on a control.

#include <gtest/gtest.h>

#include <cmath>

#include "game/Fish2.h"
#include "game/SelectPlanePlacer.h"
#include "platform/core/format.h"
#include "tests/view/view_world.h"
#include "view/Buyut.h"
#include "view/RayKapat.h"
#include "view/VirtualJoystick.h"

namespace pellora {
namespace {

// Feeds touches and keys into a whole engine and checks what the joystick, the scaling component
// and the ray switch make of them. Fed input takes effect when a frame runs, so each event is
// followed by a frame before a result is read. The joystick fixture builds a stick with a knob on
// a canvas and also serves the ray switch, which sits on the same control. The scaling fixture
// needs no canvas: its button methods are called directly and its pinches come from two fed
// touches.
constexpr pl::Vec2 kCentre{300, 400};  // the stick's centre on the screen
constexpr float kSize = 300;           // its width and height

class Joystick : public test::ViewWorld {
  protected:
    Joystick() {
        // The camera starts unturned, so the stick's axes agree with the screen's until a test
        // turns it.
        camObj = &engine.createObject("Main Camera");
        pl::GameObject& panel = canvas();
        pl::Image& bg = box(panel, "Joystick", kCentre, {kSize, kSize});
        // The knob must stay the stick's first child, because knob() below reads it as child(0).
        pl::RectTransform& knob = pl::createUiObject(engine, "Knob", bg.gameObject());
        knob.setSizeDelta({100, 100});
        knob.gameObject().addComponent<pl::Image>();
        stick = &bg.gameObject().addComponent<VirtualJoystick>();
        stick->cam = camObj;
        frame();
    }

    // Presses at the stick's centre, drags to `to` (screen pixels) and keeps the finger down.
    void drag(pl::Vec2 to) {
        // The finger has to go down on the stick for the stick to take it; after that it may
        // leave, and positions far outside still count.
        input->feedTouch(0, pl::TouchPhase::Began, kCentre.x, kCentre.y);
        frame();
        input->feedTouch(0, pl::TouchPhase::Moved, to.x, to.y);
        frame();
    }
    void release(pl::Vec2 at) {
        input->feedTouch(0, pl::TouchPhase::Ended, at.x, at.y);
        frame();
        frame();
    }
    // The knob's shift from its resting place, which is (0, 0).
    pl::Vec2 knob() const {
        return stick->gameObject().child(0)->getComponent<pl::RectTransform>()->anchoredPosition();
    }

    pl::GameObject* camObj = nullptr;
    VirtualJoystick* stick = nullptr;
};

void expectVec(pl::Vec3 have, pl::Vec3 want) {
    EXPECT_NEAR(have.x, want.x, 1e-5f);
    EXPECT_NEAR(have.y, want.y, 1e-5f);
    EXPECT_NEAR(have.z, want.z, 1e-5f);
}

// The deflection is the way from the centre divided by the stick's size, cut to length 1: 150 /
// 300 = 0.5, while 2700 / 300 = 9 becomes 1. The knob moves 100 pixels per unit, and both readings
// are a third of the deflection. "dikey" holds the knob's x at 0 and "yatay" its y, but the
// deflection keeps both parts.
TEST_F(Joystick, DragsGiveTheDeflectionAndTheKnobFollowsByMode) {
    struct Case {
        const char* mode;
        pl::Vec2 to;
        pl::Vec3 input;
        pl::Vec2 knob;
        float horizontal;
        const char* logged;  // the line Horizontal() writes; empty: none
    } cases[] = {
        {"", {450, 400}, {0.5f, 0, 0}, {50, 0}, 0.1666667f, "0.1666667"},  // the right edge
        {"", {3000, 400}, {1, 0, 0}, {100, 0}, 0.3333333f, "0.3333333"},   // far outside
        {"",
         {3300, 3400},
         {0.7071068f, 0, 0.7071068f},
         {70.71068f, 70.71068f},
         0.2357023f,
         "0.2357023"},
        {"", {300, 325}, {0, 0, -0.25f}, {0, -25}, 0, ""},  // down, on the axis: not logged
        {"dikey", {450, 400}, {0.5f, 0, 0}, {0, 0}, 0.1666667f, "0.1666667"},  // still reported
        {"yatay", {375, 475}, {0.25f, 0, 0.25f}, {25, 0}, 0.0833333f, "0.08333334"},
    };
    for (const Case& c : cases) {
        stick->JoystickTur = c.mode;
        // A line left from the case before could otherwise satisfy this one.
        logs.clear();
        drag(c.to);
        expectVec(stick->inputVector, c.input);
        EXPECT_NEAR(knob().x, c.knob.x, 1e-3f) << c.mode << " to " << c.to.x << "," << c.to.y;
        EXPECT_NEAR(knob().y, c.knob.y, 1e-3f) << c.mode << " to " << c.to.x << "," << c.to.y;
        // This call is what writes the log line, so it has to come before the check of the log.
        EXPECT_NEAR(stick->Horizontal(), c.horizontal, 1e-6f);
        EXPECT_LE(stick->inputVector.length(), 1 + 1e-6f);
        EXPECT_NEAR(stick->Vertical(), c.input.z / 3, 1e-6f);
        // An empty string starts with its terminating zero, so this is false for the cases that
        // expect no line.
        if (*c.logged)
            EXPECT_TRUE(logs.has(c.logged)) << "the value alone is logged";
        else
            EXPECT_TRUE(logs.lines().empty()) << "a reading of the axis logs nothing";
        // Every case begins with a new press of finger 0, so the finger must be lifted first.
        release(c.to);
    }
}

TEST_F(Joystick, AfterReleaseBothReadingsFallBackToThePlatformAxes) {
    // Both parts are non-zero, so the release has something to clear on each axis.
    drag({450, 475});
    EXPECT_NE(stick->Horizontal(), 0);
    release({450, 475});
    expectVec(stick->inputVector, {0, 0, 0});
    EXPECT_EQ(knob(), (pl::Vec2{0, 0}));
    logs.clear();
    // No key is held yet, so the platform's axes also read 0.
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(stick->Vertical(), 0);
    // Each key drives its axis to 1, and the readings are a third of that, just as for the stick.
    input->feedKey("right", true);
    input->feedKey("up", true);
    frame();
    EXPECT_NEAR(stick->Horizontal(), 1 / 3.0f, 1e-6f);
    EXPECT_NEAR(stick->Vertical(), 1 / 3.0f, 1e-6f);
    EXPECT_FALSE(logs.contains("0.3333333")) << "the platform's axis is not logged";
}

TEST_F(Joystick, TheStickTurnsWithTheCamerasYawAndSoDoesTheDeflection) {
    camObj->setEulerAngles({0, 90, 0});
    frames(2);
    // The camera's turn about the vertical becomes a turn of the stick in the plane of the screen.
    EXPECT_NEAR(stick->gameObject().eulerAngles().z, 90, 1e-3f);
    drag({450, 400});  // to the screen's right: the stick's own "down" after a quarter turn
    // The 150 pixels to the right are 150 pixels down in the turned stick's own axes: -150 / 300 =
    // -0.5.
    expectVec(stick->inputVector, {0, 0, -0.5f});
}

class Scaling : public test::ViewWorld {
  protected:
    Scaling() : creature(engine.createObject("Creature")), buyut(creature.addComponent<Buyut>()) {}
    // Only feeds the event. The tests run the frame themselves, so that two fingers can go down or
    // move within one frame.
    void touch(int id, pl::TouchPhase phase, pl::Vec2 at) {
        input->feedTouch(id, phase, at.x, at.y);
    }

    pl::GameObject& creature;
    Buyut& buyut;
};

TEST_F(Scaling, ButtonsStepByScaleratioAndShrinkingStopsAtOneStep) {
    EXPECT_FLOAT_EQ(buyut.scaleratio, 0.09f);
    // 1 - 10 * 0.09 = 0.1. An eleventh step would leave 0.01, less than one step, so it is
    // refused.
    for (int i = 0; i < 12; ++i)
        buyut.KucultObj();
    // Ten steps reach 0.1; two more would pass through zero, and are refused.
    EXPECT_NEAR(creature.localScale().x, 0.1f, 1e-5f);
    EXPECT_NEAR(creature.localScale().y, 0.1f, 1e-5f);
    EXPECT_NEAR(creature.localScale().z, 0.1f, 1e-5f);
    buyut.BuyutObj();
    EXPECT_NEAR(creature.localScale().x, 0.19f, 1e-5f);
    // 0.19 + 100 * 0.09 = 9.19.
    for (int i = 0; i < 100; ++i)
        buyut.BuyutObj();
    EXPECT_NEAR(creature.localScale().x, 9.19f, 1e-3f) << "enlarging has no limit";

    // y would end at 0.15 - 0.09 = 0.06, below one step. All three axes are refused together, so
    // the creature keeps its proportions.
    creature.setLocalScale({1, 0.15f, 1});
    buyut.KucultObj();
    EXPECT_EQ(creature.localScale(), (pl::Vec3{1, 0.15f, 1})) << "one axis too small: no change";

    // 0.5 is exact in binary, so rounding cannot blur the limit: 1 - 0.5 is just one step and
    // allowed, and the next would reach 0.
    buyut.scaleratio = 0.5f;
    creature.setLocalScale({1, 1, 1});
    buyut.KucultObj();
    EXPECT_NEAR(creature.localScale().x, 0.5f, 1e-6f) << "ending exactly on one step is allowed";
    buyut.KucultObj();
    EXPECT_NEAR(creature.localScale().x, 0.5f, 1e-6f);
}

TEST_F(Scaling, APinchScalesByTheRatioOfTheFingersDistance) {
    creature.setLocalScale({2, 2, 2});
    touch(0, pl::TouchPhase::Began, {400, 1000});
    touch(1, pl::TouchPhase::Began, {600, 1000});
    frame();
    // The distance is taken when the second finger goes down; every later ratio refers to it.
    EXPECT_FLOAT_EQ(buyut.initialFingersDistance, 200);
    frame();  // both stationary: nothing
    EXPECT_EQ(creature.localScale(), (pl::Vec3{2, 2, 2}));
    touch(1, pl::TouchPhase::Moved, {700, 1000});
    frame();
    EXPECT_NEAR(creature.localScale().x, 3, 1e-5f) << "200 to 300 pixels: 1.5 times";
    EXPECT_NEAR(creature.localScale().z, 3, 1e-5f);
    // The distance is 700 - 500 = 200 again, a ratio of 1. The scale is worked out from the one at
    // the start of the pinch, so moving back restores it and errors do not add up.
    touch(0, pl::TouchPhase::Moved, {500, 1000});
    frame();
    EXPECT_NEAR(creature.localScale().y, 2, 1e-5f) << "back to 200: the scale at the start";
}

// A start distance of 0 would make the ratio 300 / 0, so such a pinch must be ignored for as long
// as it lasts.
TEST_F(Scaling, APinchThatBeginsOnOnePointScalesNothingUntilTheFingersStartApart) {
    touch(0, pl::TouchPhase::Began, {500, 500});
    touch(1, pl::TouchPhase::Began, {500, 500});
    frame();
    touch(1, pl::TouchPhase::Moved, {800, 500});
    frame();
    EXPECT_EQ(creature.localScale(), (pl::Vec3{1, 1, 1}));
    for (float v : {creature.localScale().x, creature.localScale().y})
        EXPECT_TRUE(std::isfinite(v));
    // Both fingers lift to end that pinch. The next one starts 100 pixels apart and grows to 200,
    // which doubles the scale.
    touch(0, pl::TouchPhase::Ended, {500, 500});
    touch(1, pl::TouchPhase::Ended, {800, 500});
    frame();
    frame();
    touch(0, pl::TouchPhase::Began, {500, 500});
    touch(1, pl::TouchPhase::Began, {600, 500});
    frame();
    touch(1, pl::TouchPhase::Moved, {700, 500});
    frame();
    EXPECT_NEAR(creature.localScale().x, 2, 1e-5f);
}

TEST_F(Scaling, OneFingerOrThreeNeverPinch) {
    touch(0, pl::TouchPhase::Began, {400, 1000});
    frame();
    touch(0, pl::TouchPhase::Moved, {900, 1000});
    frame();
    EXPECT_EQ(creature.localScale(), (pl::Vec3{1, 1, 1}));
    // Finger 0 is still down, so these two make three. Two of them then move apart, which would
    // count as a pinch if the third were overlooked.
    touch(1, pl::TouchPhase::Began, {400, 1200});
    touch(2, pl::TouchPhase::Began, {400, 1400});
    frame();
    touch(1, pl::TouchPhase::Moved, {100, 1200});
    touch(2, pl::TouchPhase::Moved, {100, 2000});
    frame();
    EXPECT_EQ(creature.localScale(), (pl::Vec3{1, 1, 1}));
}

TEST_F(Joystick, TheRaySwitchTurnsTheActiveCreaturesTapToMoveOffWhileTouched) {
    pl::GameObject& plane = engine.createObject("SelectPlane");
    pl::GameObject& creature = engine.createObject("Creature", &plane);
    Fish2& fish = creature.addComponent<Fish2>();
    creature.setActive(false);
    auto& placer = plane.addComponent<SelectPlanePlacer>();
    // The switch is given only the plane. The creature it acts on is the placer's entry at index
    // aktifhayvan, here the first.
    placer.animals.emplace_back(&creature);
    placer.aktifhayvan = 0;
    // The switch shares its object with the joystick, so one touch has to reach both.
    auto& ray = stick->gameObject().addComponent<RayKapat>();
    ray.selectplane = &plane;
    ASSERT_TRUE(fish.RayBool);

    input->feedTouch(0, pl::TouchPhase::Began, kCentre.x, kCentre.y);
    frame();
    EXPECT_TRUE(logs.has("Ray Kapat"));
    EXPECT_FALSE(fish.RayBool) << "touching the control switches the ray off";
    input->feedTouch(0, pl::TouchPhase::Ended, kCentre.x, kCentre.y);
    frame();
    frame();
    EXPECT_TRUE(logs.has("Ray Aç"));
    EXPECT_TRUE(fish.RayBool);

    // A touch elsewhere leaves the ray alone.
    logs.clear();
    // The stick covers 150 to 450 across and 250 to 550 up, so this point is well outside it.
    input->feedTouch(0, pl::TouchPhase::Began, 900, 2000);
    frame();
    EXPECT_FALSE(logs.has("Ray Kapat"));
    EXPECT_TRUE(fish.RayBool);
}

}  // namespace
}  // namespace pellora
