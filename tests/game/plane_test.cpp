// The placement plane: where the gaze meets the floor, the joystick offset, the drop.

#include "tests/game/game_fixture.h"

namespace pellora::test {
namespace {

// Puts SelectPlanePlacer under a camera with a known pose and compares the plane with positions
// worked out by hand. The slider gives a height of slider x 30, the camera's pitch turns that
// height into a distance, and its yaw gives the direction of that distance. Each test builds the
// camera and the plane first and then runs the step under test, since the position is written by
// the frame step.
struct GazeCase {
    const char* name;
    pl::Vec3 camPos;
    float pitch, yaw, slider;
    float r;         // expected distance
    pl::Vec3 plane;  // expected plane position
};

class PlaneTest : public GameFixture {};

TEST_F(PlaneTest, PlaneSitsWhereTheGazeMeetsTheFloor) {
    // The distance is height / tan(pitch): slider 0.5 gives height 15, and at 30 degrees 15 /
    // 0.577 = 25.98. A level or rising gaze has no meeting point with the floor, so there the cap
    // of 40 decides.
    const GazeCase cases[] = {
        {"level gaze: capped at 40", {}, 0, 0, 0.5f, 40, {0, -15, 40}},
        {"straight down: under the camera", {}, 90, 0, 0.5f, 0, {0, -15, 0}},
        {"30 down", {}, 30, 0, 0.5f, 25.980762f, {0, -15, 25.980762f}},
        {"45 down facing +x", {}, 45, 90, 0.5f, 15, {15, -15, 0}},
        {"tilted up: capped", {}, 330, 0, 0.5f, 40, {0, -15, 40}},
        {"slider at 0: at the camera, height 0", {}, 30, 0, 0, 0, {0, 0, 0}},
        {"height from the origin, not the camera", {5, 2, -3}, 45, 0, 0.5f, 15, {5, -15, 12}},
        {"yaw 180", {}, 45, 180, 1, 30, {0, -30, -30}},
    };
    for (const GazeCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeCamera(c.camPos, {c.pitch, c.yaw, 0});
        SelectPlanePlacer& p = makePlane(c.slider);
        frame();
        EXPECT_NEAR(p.r, c.r, 1e-3);
        EXPECT_NEAR(p.heightphone, c.slider * 30, 1e-5);
        const pl::Vec3 pos = plane->position();
        EXPECT_NEAR(pos.x, c.plane.x, 1e-3);
        EXPECT_NEAR(pos.y, c.plane.y, 1e-3);
        EXPECT_NEAR(pos.z, c.plane.z, 1e-3);
        // The plane turns its front to the viewer.
        const float yaw = plane->eulerAngles().y;
        // The plane's yaw must be the camera's plus 180. The added 720 is two whole turns, which
        // keeps the argument of fmod from going negative: plane 0 and camera 180 give 0 - 180 -
        // 180 + 720 = 360, which leaves 0.
        EXPECT_NEAR(std::fmod(yaw - c.yaw - 180 + 720, 360.0f), 0, 1e-2);
        engine.clear();
        cam = plane = nullptr;
    }
}

TEST_F(PlaneTest, StartUpStepComputesTheGazePointFromTheCameraHeight) {
    makeCamera({0, 4, 0}, {45, 0, 0});
    SelectPlanePlacer& p = makePlane(0.5f);
    // Before the first frame hook: the start-up step alone.
    p.onFirstEnabled();
    EXPECT_NEAR(p.r, 15, 1e-3);
    EXPECT_NEAR(p.dis_z, 15, 1e-3);
    // Here the camera's height does count: 4 - 15 = -11. The distance still comes from the 15
    // alone.
    EXPECT_NEAR(p.dis_y, 4 - 15, 1e-4);
    EXPECT_EQ(plane->position(), pl::Vec3{});  // nothing written
}

TEST_F(PlaneTest, HeldJoystickMovesTheSameStepEveryFrameAndResetReturns) {
    makeCamera({}, {30, 0, 0});
    SelectPlanePlacer& p = makePlane(0.5f);
    frame();
    const pl::Vec3 rest = plane->position();
    input->feedKey("right", true);
    frame();
    const pl::Vec3 one = plane->position();
    frame();
    const pl::Vec3 two = plane->position();
    // Horizontal() is the axis / 3 per frame; the plane moves it x scale x 6 along world x.
    EXPECT_NEAR(one.x - rest.x, 2.0f, 1e-4);
    EXPECT_NEAR(two.x - one.x, 2.0f, 1e-4);
    EXPECT_NEAR(two.z, rest.z, 1e-4);
    input->feedKey("right", false);
    frame(2);
    EXPECT_NEAR(plane->position().x, two.x, 1e-4);  // released: the offset stays
    plane->setLocalScale({2, 2, 2});
    frame();
    // Two held frames left hor at 2/3, so scale 2 gives 2 x 2/3 x 6 = 8 where scale 1 gave 4.
    EXPECT_NEAR(plane->position().x, rest.x + 2 * p.hor * 6, 1e-4);  // scale x multiplies
    p.OrijinSifirla();
    frame();
    EXPECT_NEAR(plane->position().x, rest.x, 1e-4);
}

TEST_F(PlaneTest, AfterTheDropTheGazeNoLongerMovesThePlaneButTheSliderDoes) {
    makeCamera({}, {30, 0, 0});
    SelectPlanePlacer& p = makePlane(0.5f);
    makeCreature("Dog", machine({"idle", "walk", "eat"}));
    frame();
    const pl::Vec3 before = plane->position();
    const float yawBefore = plane->eulerAngles().y;
    p.BirakObje();
    EXPECT_TRUE(p.birak);
    // If the gaze still counted, this turn would move the plane to x = 15 / tan(60) = 8.66.
    cam->setEulerAngles({60, 90, 0});
    frame();
    EXPECT_NEAR(plane->position().x, before.x, 1e-4);
    EXPECT_NEAR(plane->position().z, before.z, 1e-4);
    EXPECT_NEAR(plane->eulerAngles().y, yawBefore, 1e-3);
    sliderObj->getComponent<pl::Slider>()->setValue(1);
    frame();
    EXPECT_NEAR(plane->position().y, -30, 1e-4);
    p.GeriButon();
    frame();
    // The slider is still at 1, so the height is 30 and the distance 30 / tan(60) = 17.32.
    EXPECT_NEAR(plane->position().x, 17.320508f, 1e-3);  // follows the gaze again, along +x
    EXPECT_NEAR(plane->position().z, 0, 1e-3);
}

}  // namespace
}  // namespace pellora::test
