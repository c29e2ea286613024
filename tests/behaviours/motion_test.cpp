// Decorative motions: the blink and bob sequences in single precision, the spin rates, the drag
// spin, the tweened flight and pulse, and the self-removal after ten seconds.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "behaviours/Destroy.h"
#include "behaviours/FlipFlop.h"
#include "behaviours/FlipFlopTwo.h"
#include "behaviours/Rotation.h"
#include "behaviours/SimpleRotater.h"
#include "behaviours/SpinLogic.h"
#include "behaviours/TweenFly.h"
#include "behaviours/TweenRotation.h"
#include "behaviours/UpDownObject.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/tween/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace pellora;

namespace {

// A bare engine without a scene: each test creates its objects and adds just the services it
// needs, which lets some tests run with a service absent. `logs` is built from the engine's log,
// so it must stay declared after `engine`; members are destroyed in reverse order, and the capture
// goes first.
struct World : ::testing::Test {
    pl::Engine engine;
    pl::LogCapture logs{engine.log()};
    World() { engine.log().setStderr(false); }
    void frames(int n, float dt = 1 / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }
    // The signed turn about y of `o`, degrees, for turns below 180.
    static float yaw(const pl::GameObject& o) {
        const float y = o.eulerAngles().y;
        // Angles are reported from 0 up to 360, so a small turn backwards reads as a large one:
        // 358 becomes -2 and 240 becomes -120.
        return y > 180 ? y - 360 : y;
    }
};

// The blink as the component must run it, step by step in float.
std::vector<float> expectedBlink(int n) {
    std::vector<float> out;
    float v = 0;
    bool up = true;
    // The sum is built up step by step instead of as i * 0.04, because the rounding gathered on
    // the way decides in which frame the direction changes.
    for (int i = 0; i < n; ++i) {
        if (up) {
            v += 0.04f;
            // The value that crosses the limit is kept as it is and just the direction flips, so
            // the next step starts from slightly above 1.
            if (v >= 1) up = false;
        } else {
            v -= 0.04f;
            if (v <= 0) up = true;
        }
        out.push_back(v);
    }
    return out;
}

}  // namespace

TEST_F(World, BlinkTakesTwentyFiveFramesUpAndTwentyFiveDownWithoutClamping) {
    auto& hint = engine.createObject("hint");
    auto& image = hint.addComponent<pl::Image>();
    image.color = pl::Color(0.2f, 0.4f, 0.6f, 1);
    auto& blink = hint.addComponent<FlipFlop>();
    EXPECT_FALSE(blink.renkKoyult) << "set true only when first enabled";
    std::vector<float> seen;
    for (int i = 0; i < 100; ++i) {
        frames(1);
        seen.push_back(blink.m_Transparancy);
        // The picture must carry the new opacity in the same frame in which the component counts
        // it.
        ASSERT_FLOAT_EQ(image.color.a, blink.m_Transparancy);
    }
    // Exact equality of floats is intended: one step computed in double precision or in another
    // order would change the sequence.
    EXPECT_EQ(seen, expectedBlink(100));
    // 25 steps of 0.04 from 0 overshoot 1 by one float step; 25 back end just below 0.
    EXPECT_EQ(seen[24], 1.0000001f);
    EXPECT_GT(seen[23], 0.95f);
    EXPECT_LT(seen[23], 1.0f);
    EXPECT_LT(seen[49], 0.0f);
    EXPECT_GT(seen[49], -0.04f);
    EXPECT_GT(seen[48], 0.0f);
    EXPECT_EQ(seen[74], seen[24]) << "a full blink every 50 frames";
    // Red, green and blue are left as they were.
    EXPECT_EQ(image.color.r, 0.2f);
    EXPECT_EQ(image.color.g, 0.4f);
    EXPECT_EQ(image.color.b, 0.6f);
}

TEST_F(World, TextBlinkFollowsTheSameSequenceOnTheTextWidget) {
    auto& label = engine.createObject("label");
    auto& text = label.addComponent<pl::Text>();
    const pl::Color before = text.color;
    auto& blink = label.addComponent<FlipFlopTwo>();
    const auto expected = expectedBlink(60);
    // Sixty frames cover one whole blink of 50 and the first ten steps of the next, so both
    // turning points are compared.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_EQ(text.color.a, expected[static_cast<std::size_t>(i)]) << "frame " << i;
    }
    EXPECT_EQ(blink.m_Transparancy, expected.back());
    EXPECT_EQ(text.color.r, before.r);
}

TEST_F(World, BlinkStandsStillWhilePausedOnlyWhenTheObjectIsHidden) {
    auto& hint = engine.createObject("hint");
    hint.addComponent<pl::Image>();
    auto& blink = hint.addComponent<FlipFlop>();
    frames(3);
    hint.setActive(false);
    frames(10);
    // After three steps the opacity is about 0.12, and it must still be that value after ten
    // hidden frames: hiding stops the count and does not reset it.
    EXPECT_EQ(blink.m_Transparancy, expectedBlink(3).back());
}

// The offset is added to the height at every step, so it acts like a speed and the travel is
// larger than the amplitude. From 100 the object rises by 1 + 2 + ... + 10 to 155, reaches 200 at
// step 19, and is back at 100 at step 39.
TEST_F(World, BobWithSpeedOneRunsTheOffsetBetweenMinusTenAndTenAndAddsItEveryStep) {
    auto& bob = engine.createObject("bob");
    bob.setPosition({3, 100, -2});
    auto& u = bob.addComponent<UpDownObject>();
    u.speed = 1;
    u.PozisyonGenligi = 10;
    // One physics step (0.02 s) per frame.
    std::vector<float> offsets, heights;
    for (int i = 0; i < 45; ++i) {
        frames(1, 0.02f);
        offsets.push_back(u.ToplanacakPozisyon);
        heights.push_back(bob.position().y);
    }
    std::vector<float> expected;
    // The three runs are 10, 20 and 15 steps long, 45 in all. Each limit appears once, since the
    // step after 10 is 9 and the step after -10 is -9.
    for (int v = 1; v <= 10; ++v)
        expected.push_back(static_cast<float>(v));
    for (int v = 9; v >= -10; --v)
        expected.push_back(static_cast<float>(v));
    for (int v = -9; v <= 5; ++v)
        expected.push_back(static_cast<float>(v));
    EXPECT_EQ(offsets, expected);
    float y = 100;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // The expected height repeats the additions in float, so it can be compared exactly.
        y += expected[i];
        ASSERT_EQ(heights[i], y) << "step " << i;
    }
    EXPECT_EQ(bob.position().x, 3);
    EXPECT_EQ(bob.position().z, -2);
}

TEST_F(World, BobClampsAtTheAmplitudeInSinglePrecision) {
    auto& bob = engine.createObject("bob");
    auto& u = bob.addComponent<UpDownObject>();
    u.speed = 0.3f;
    u.PozisyonGenligi = 1;
    std::vector<float> offsets;
    for (int i = 0; i < 9; ++i) {
        frames(1, 0.02f);
        offsets.push_back(u.ToplanacakPozisyon);
    }
    // 0.3, 0.6, 0.90000004 (float), then 1.2 clamps to 1; down 0.7, 0.39999998, 0.099999964, ...
    float v = 0;
    std::vector<float> expected;
    bool up = true;
    for (int i = 0; i < 9; ++i) {
        if (up) {
            v += 0.3f;
            // Unlike the blink, the bob is cut back to its limit in the step that crosses it, so
            // the way down starts from exactly 1 and the next value is 0.7, not 0.9.
            if (1 <= v) up = false, v = 1;
        } else {
            v -= 0.3f;
            if (v <= -1) up = true, v = -1;
        }
        expected.push_back(v);
    }
    EXPECT_EQ(offsets, expected);
    EXPECT_EQ(offsets[2], 0.900000036f) << "three float steps of 0.3 overshoot 0.9";
    EXPECT_EQ(offsets[3], 1.0f);
    EXPECT_EQ(offsets[6], 0.0999999642f);
    EXPECT_EQ(offsets[7], -0.200000048f);
    EXPECT_EQ(offsets[8], -0.50000006f);
}

TEST_F(World, BobWithSpeedZeroDoesNotMove) {
    auto& bob = engine.createObject("bob");
    bob.setPosition({0, 5, 0});
    // The speed is left at its default here, so the offset stays 0 and each step adds nothing to
    // the height.
    bob.addComponent<UpDownObject>();
    frames(50, 0.02f);
    EXPECT_EQ(bob.position().y, 5);
}

TEST_F(World, RotationDefaultTurnsFortyDegreesAFrameAtSixtyFrames) {
    auto& spinner = engine.createObject("spinner");
    auto& r = spinner.addComponent<Rotation>();
    // The field's value times 240 is the speed in degrees a second: 10 gives 2400, which is 40
    // degrees in a frame of 1/60 s. That is 400 turns a minute, so the field's name must not be
    // taken literally.
    EXPECT_EQ(r.rotationsPerMinute, 10);
    frames(1);
    EXPECT_NEAR(yaw(spinner), 40, 1e-3f);
    frames(2);
    EXPECT_NEAR(yaw(spinner), 120, 1e-3f);
    // 2400 degrees a second: one second is 6 2/3 turns, ending at 240 = -120.
    frames(57);
    EXPECT_NEAR(yaw(spinner), -120, 0.05f);
    engine.time().setTimeScale(0);
    frames(10);
    EXPECT_NEAR(yaw(spinner), -120, 0.05f) << "game time stands still, so does the spin";
}

TEST_F(World, RotationTurnsAboutItsOwnUpAxis) {
    auto& spinner = engine.createObject("spinner");
    spinner.setEulerAngles({0, 0, 90});  // own y now points along world -x
    auto& r = spinner.addComponent<Rotation>();
    r.rotationsPerMinute = 0.25f;  // 60 degrees a second
    frames(30);
    const pl::Vec3 up = spinner.up();
    EXPECT_NEAR(up.x, -1, 1e-4f) << "the own up axis does not move";
    // Half a second at 60 degrees a second is 30 degrees, so the forward axis tips to a height of
    // sin 30 = 0.5. A spin about the world's y axis would leave that height at 0. The factor
    // 0.017453292 turns degrees into radians.
    EXPECT_NEAR(spinner.forward().y, std::sin(30 * 0.017453292f), 1e-3f);
}

TEST_F(World, SimpleRotaterTurnsItsAnglesAtEveryPhysicsStep) {
    auto& wheel = engine.createObject("wheel");
    auto& s = wheel.addComponent<UB::SimpleRotater>();
    // The speed is degrees per physics step, not per second: ten steps of 3 make 30. Five frames
    // of 0.04 s hold two steps of 0.02 s each and add another 30.
    s.YSpeed = 3;
    EXPECT_EQ(s.typeName(), "SimpleRotater");
    frames(10, 0.02f);  // ten fixed steps
    EXPECT_NEAR(yaw(wheel), 30, 1e-3f);
    frames(5, 0.04f);  // two steps a frame
    EXPECT_NEAR(yaw(wheel), 60, 1e-3f);
    engine.time().setTimeScale(0);
    frames(10, 0.02f);
    EXPECT_NEAR(yaw(wheel), 60, 1e-3f);
}

TEST_F(World, DragSpinTurnsByTheChangeOfTheNegatedMovementAndStopsOnRelease) {
    pl::InputOptions options;
    options.mouseSensitivity = 1;  // "Mouse X" is the pixels moved
    auto& input = engine.addSystemService(std::make_unique<pl::Input>(engine.log(), options));
    auto& model = engine.createObject("model");
    auto& spin = model.addComponent<SpinLogic>();
    // This gives the pointer a known place before the button goes down, so the moves that follow
    // are measured from 100.
    input.feedMouseMove(100, 100);
    frames(1);
    // Pressing without moving turns nothing in the first frame.
    input.feedMouseButton(0, true);
    frames(1);
    EXPECT_EQ(spin.f_difX, 0);
    EXPECT_NEAR(yaw(model), 0, 1e-5f);
    // A steady drag right, 2 pixels a frame: 2 the first frame, then 2 x 2 each frame.
    std::vector<float> yaws;
    float x = 100;
    for (int i = 0; i < 4; ++i) {
        x += 2;
        input.feedMouseMove(x, 100);
        frames(1);
        yaws.push_back(yaw(model));
    }
    // Each frame turns the model by minus the sum of this frame's movement and the previous one's.
    // At 2 pixels a frame that is -2 at first, with nothing before it, and then -4 each time: -6,
    // -10, -14.
    EXPECT_NEAR(yaws[0], -2, 1e-3f);
    EXPECT_NEAR(yaws[1], -6, 1e-3f);
    EXPECT_NEAR(yaws[2], -10, 1e-3f);
    EXPECT_NEAR(yaws[3], -14, 1e-3f);
    EXPECT_FLOAT_EQ(spin.f_lastX, -2);
    // Held still: the stored negative (-2) still differs from 0, so it turns once more.
    frames(1);
    EXPECT_NEAR(yaw(model), -16, 1e-3f);
    frames(1);
    EXPECT_NEAR(yaw(model), -16, 1e-3f);
    // A drag to the left turns the other way.
    x -= 3;
    input.feedMouseMove(x, 100);
    frames(1);
    x -= 3;
    input.feedMouseMove(x, 100);
    frames(1);
    // The two still frames cleared the stored movement, so the first 3 pixels to the left turn 3
    // degrees and the next turn 3 + 3 = 6, ending at -7.
    EXPECT_NEAR(yaw(model), -16 + 3 + 6, 1e-3f);
    // Released: no turn, whatever the pointer does.
    input.feedMouseButton(0, false);
    frames(1);
    // The reference angle is taken after the frame of the release, so just the later moves of 10
    // pixels are tested.
    const float released = yaw(model);
    for (int i = 0; i < 3; ++i) {
        x += 10;
        input.feedMouseMove(x, 100);
        frames(1);
    }
    EXPECT_NEAR(yaw(model), released, 1e-5f);
}

TEST_F(World, DragSpinWorksWhileTheGameIsPaused) {
    pl::InputOptions options;
    options.mouseSensitivity = 1;
    auto& input = engine.addSystemService(std::make_unique<pl::Input>(engine.log(), options));
    auto& model = engine.createObject("model");
    model.addComponent<SpinLogic>();
    // The spin follows pointer movement and not game time, so a time scale of 0 must not stop it:
    // 5 pixels still turn 5 degrees.
    engine.time().setTimeScale(0);
    input.feedMouseMove(0, 0);
    frames(1);
    input.feedMouseButton(0, true);
    frames(1);
    input.feedMouseMove(5, 0);
    frames(1);
    EXPECT_NEAR(yaw(model), -5, 1e-3f);
}

TEST_F(World, DragSpinWithoutInputServiceSaysSoOnceAndStaysStill) {
    auto& model = engine.createObject("model");
    model.addComponent<SpinLogic>();
    frames(5);
    // Five frames pass but the message is expected once, so a missing service does not fill the
    // log.
    EXPECT_EQ(logs.count("SpinLogic: no input service; model does not turn"), 1);
    EXPECT_NEAR(yaw(model), 0, 1e-6f);
}

TEST_F(World, TweenRotationTurnsOncePerEightSecondsAndPulsesTheScale) {
    engine.addSystemService(std::make_unique<pl::Tweens>(engine));
    auto& jewel = engine.createObject("jewel");
    jewel.setLocalScale({2, 2, 2});
    jewel.addComponent<TweenRotation>();
    const float dt = 0.05f;
    // The tweens start in the first frame and play that frame's time at once.
    frames(40, dt);  // 2 s
    auto roll = [&] { return jewel.eulerAngles().z; };
    // One turn in 8 s is 45 degrees a second, so 40 frames of 0.05 s bring it to 90. The scale
    // needs the same 2 s to grow from 2 to 2.5 and another 2 s to come back.
    EXPECT_NEAR(roll(), 90, 0.01f);
    EXPECT_NEAR(jewel.localScale().x, 2.5f, 0.001f);
    frames(20, dt);  // 3 s: on the way back, eased (faster than linear at first)
    EXPECT_NEAR(roll(), 135, 0.01f);
    // Halfway back, an even pace would give exactly 2.25; a value below that shows the easing.
    EXPECT_LT(jewel.localScale().x, 2.25f);
    EXPECT_GT(jewel.localScale().x, 2.0f);
    frames(20, dt);  // 4 s: back to the start size
    EXPECT_NEAR(jewel.localScale().x, 2.0f, 0.001f);
    EXPECT_NEAR(roll(), 180, 0.01f);
    frames(120, dt);  // 10 s: a turn and a quarter; the pulse at its top again
    // At 10 s the roll is 450 degrees, which reads as 90. The pulse repeats every 4 s, so two and
    // a half of them have passed and the scale is at its largest.
    EXPECT_NEAR(roll(), 90, 0.05f);
    EXPECT_NEAR(jewel.localScale().y, 2.5f, 0.001f);
    EXPECT_NEAR(jewel.localScale().z, 2.5f, 0.001f);
}

TEST_F(World, TweenFlyShakesWithinFiveUnitsAndKeepsShaking) {
    auto& tweens = engine.addSystemService(std::make_unique<pl::Tweens>(engine));
    auto& bird = engine.createObject("bird");
    bird.setPosition({10, 20, 30});
    bird.addComponent<TweenFly>();
    float furthest = 0;
    // Thirty seconds of shaking are sampled. The limit holds for each axis on its own, with 0.001
    // allowed for rounding, while `furthest` adds up the three axes and guards against an object
    // that does not move at all.
    for (int i = 0; i < 600; ++i) {
        frames(1, 0.05f);
        const pl::Vec3 d = bird.position() - pl::Vec3{10, 20, 30};
        ASSERT_LE(std::fabs(d.x), 5.001f);
        ASSERT_LE(std::fabs(d.y), 5.001f);
        ASSERT_LE(std::fabs(d.z), 5.001f);
        furthest = std::max(furthest, std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z));
    }
    EXPECT_GT(furthest, 1.0f) << "it does shake";
    EXPECT_TRUE(tweens.isTweening(bird));
    engine.destroy(bird);
    // The removal needs a frame to take effect, and the tween must end with it so that nothing
    // goes on moving a destroyed object.
    frames(1);
    EXPECT_EQ(tweens.activeCount(), 0) << "the shake ends with its object";
}

TEST_F(World, TweenBehavioursWithoutTweenServiceSaySoAndStayStill) {
    auto& a = engine.createObject("a");
    a.addComponent<TweenFly>();
    a.addComponent<TweenRotation>();
    frames(3);
    EXPECT_TRUE(logs.has("TweenFly: no tween service; a stays still"));
    EXPECT_TRUE(logs.has("TweenRotation: no tween service; a stays still"));
}

TEST_F(World, DestroyRemovesItsObjectInTheFirstFrameOverTenSeconds) {
    auto& bubble = engine.createObject("bubble");
    auto& d = bubble.addComponent<Destroy>();
    const pl::Ref<pl::GameObject> ref(bubble);
    // A step of 0.25 has no rounding error in binary, so forty of them add up to exactly 10 and
    // test that the comparison is strict. The next frame makes 10.25 and removes the object. `d`
    // goes with it and must not be read after that, while `ref` turns false.
    frames(40, 0.25f);  // exactly 10 s: not more than 10
    ASSERT_TRUE(ref);
    EXPECT_EQ(d.saniye, 10);
    EXPECT_EQ(d.SayacsaniyeFark, 10);
    frames(1, 0.25f);
    EXPECT_FALSE(ref) << "gone at the end of the frame that passed 10 s";
    EXPECT_EQ(engine.findAny("bubble"), nullptr);
}

TEST_F(World, DestroyCountsOnlyGameTimeWhileItsObjectIsActive) {
    auto& bubble = engine.createObject("bubble");
    bubble.addComponent<Destroy>();
    const pl::Ref<pl::GameObject> ref(bubble);
    // Of the 30 s that pass here, just the first 5 and the last 5 count. The total is then exactly
    // 10, which is not yet more than 10, so the object survives until one further frame.
    frames(20, 0.25f);  // 5 s
    bubble.setActive(false);
    frames(40, 0.25f);  // hidden for 10 s
    bubble.setActive(true);
    engine.time().setTimeScale(0);
    frames(40, 0.25f);  // paused for 10 s
    engine.time().setTimeScale(1);
    frames(20, 0.25f);  // 10 s counted
    ASSERT_TRUE(ref);
    frames(1, 0.25f);
    EXPECT_FALSE(ref);
}
