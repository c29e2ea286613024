// The follow camera at the fixed step, and the follow view's switch.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "tests/view/view_world.h"
#include "view/CameraFollowController.h"
#include "view/FollowViewSwitch.h"

namespace pellora {
namespace {

// Runs the follow camera and the follow view's switch in a whole engine and checks where the
// camera ends up. The fixture makes a target and a camera object and links them through
// objectToFollow. The tests set positions, speeds and offset first, then advance with step(), then
// compare, since the controller moves the camera only while the engine runs. The last test drives
// the switch instead, through Toggle() and whole frames.
class Follow : public test::ViewWorld {
  protected:
    Follow()
        : target(engine.createObject("Target")),
          cameraObj(engine.createObject("FollowCamera")),
          follow(cameraObj.addComponent<CameraFollowController>()) {
        follow.objectToFollow = &target;
    }
    // One fixed step of 0.02 s exactly.
    void step() { engine.frame(engine.time().fixedDeltaTime()); }

    // These are initialised in the order declared here, and follow is added to cameraObj, so it
    // must stay below it.
    pl::GameObject& target;
    pl::GameObject& cameraObj;
    CameraFollowController& follow;
};

// The factor of one step is speed times step length, 10 * 0.02 = 0.2. From x = 0 to the goal at 10
// that gives 2, then 2 + 0.2 * 8 = 3.6.
TEST_F(Follow, EachStepClosesAFifthOfTheDistanceAndOfTheTurn) {
    EXPECT_FLOAT_EQ(follow.followSpeed, 10);
    EXPECT_FLOAT_EQ(follow.lookSpeed, 10);
    target.setPosition({10, 0, 0});
    cameraObj.setPosition({0, 0, 0});  // looking along +z, the target 90 degrees to the right
    step();
    EXPECT_NEAR(cameraObj.position().x, 2, 1e-4f) << "20 % of the way";
    // The turn is a fifth of the way by normalised interpolation between the two rotations.
    const pl::Quat expected =
        pl::nlerp(pl::Quat::identity(), pl::Quat::lookRotation({10, 0, 0}), 0.2f);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means equal.
    EXPECT_NEAR(std::fabs(pl::dot(cameraObj.rotation(), expected)), 1, 1e-5f);
    step();
    EXPECT_NEAR(cameraObj.position().x, 3.6f, 1e-4f) << "20 % of what was left";
    // With 202 steps in all, about 10 * 0.8^202 of the way is left, which is far below the
    // tolerance.
    for (int i = 0; i < 200; ++i)
        step();
    EXPECT_NEAR(cameraObj.position().x, 10, 1e-3f);
}

TEST_F(Follow, AFactorOfOneOrMorePutsTheCameraOnTheGoalInOneStep) {
    // 50 * 0.02 is a factor of exactly 1; 1000 * 0.02 is 20 and must be held to 1, or the camera
    // would shoot past the goal. The goal is (5, 0, 5) + (1, 2, 3) = (6, 2, 8).
    for (float speed : {50.0f, 1000.0f}) {
        follow.followSpeed = speed;
        follow.offset = {1, 2, 3};
        cameraObj.setPosition({-40, 7, 9});
        target.setPosition({5, 0, 5});
        step();
        EXPECT_NEAR(pl::distance(cameraObj.position(), {6, 2, 8}), 0, 1e-4f) << speed;
    }
}

TEST_F(Follow, TheOffsetIsHeldAlongTheTargetsOwnAxes) {
    follow.followSpeed = 1000;
    follow.offset = {0, 2, -5};
    target.setPosition({1, 0, 1});
    // The quarter turn takes the offset (0, 2, -5) to (-5, 2, 0) in the world; added to (1, 0, 1)
    // it gives the goal (-4, 2, 1).
    target.setEulerAngles({0, 90, 0});  // the target faces +x
    step();
    // Behind a target facing +x is -x; above is +y.
    EXPECT_NEAR(pl::distance(cameraObj.position(), {-4, 2, 1}), 0, 1e-4f);
    // The camera already stands on its goal, so this step only has to finish the turn.
    follow.lookSpeed = 1000;
    step();
    const pl::Vec3 look = cameraObj.rotation() * pl::Vec3::forward();
    const pl::Vec3 want = (target.position() - cameraObj.position()).normalized();
    EXPECT_NEAR(pl::dot(look, want), 1, 1e-4f);
    EXPECT_NEAR((cameraObj.rotation() * pl::Vec3::right()).y, 0, 1e-4f) << "upright";
}

TEST_F(Follow, WithoutALookDirectionTheCameraKeepsItsRotation) {
    // At speed 0 the camera stays at the origin, which keeps the three target places below on it,
    // above it and beneath it.
    follow.followSpeed = 0;
    // A start that is both pitched and turned would show a fall back to the identity.
    const pl::Quat before = pl::Quat::euler(10, 20, 0);
    cameraObj.setRotation(before);
    // The first place gives a direction of zero length, the others one parallel to the up axis. A
    // rotation built from these could hold NaN, hence the finite checks.
    for (pl::Vec3 at : {pl::Vec3{0, 0, 0}, pl::Vec3{0, 5, 0}, pl::Vec3{0, -3, 0}}) {
        target.setPosition(at);  // on the camera, straight above, straight below
        step();
        const pl::Quat now = cameraObj.rotation();
        EXPECT_NEAR(std::fabs(pl::dot(now, before)), 1, 1e-5f);
        EXPECT_TRUE(std::isfinite(now.x) && std::isfinite(now.w));
    }
}

TEST_F(Follow, WithoutATargetNothingMoves) {
    follow.objectToFollow.reset();
    cameraObj.setPosition({1, 2, 3});
    step();
    EXPECT_EQ(cameraObj.position(), (pl::Vec3{1, 2, 3}));
}

// A creature as the play screen makes it, told apart by a component named Fish2.
class Fish2 : public pl::ComponentOf<Fish2> {
    PL_COMPONENT("Fish2");
};

TEST_F(Follow, TheSwitchFollowsTheShownCreatureAndGoesOffWithIt) {
    pl::GameObject& plane = engine.createObject("SelectPlane");
    pl::GameObject& a = engine.createObject("A", &plane);
    a.addComponent<Fish2>();
    pl::GameObject& b = engine.createObject("B", &plane);
    b.addComponent<Fish2>();
    // With both creatures hidden the first Toggle() finds nothing to follow and must stay off.
    a.setActive(false);
    b.setActive(false);
    pl::GameObject& marker = engine.createObject("Marker", &plane);  // shown, but no creature
    (void)marker;
    cameraObj.addComponent<pl::Camera>();
    cameraObj.setActive(false);
    follow.offset = {0, 2, -5};
    auto& sw = engine.createObject("FollowButton").addComponent<FollowViewSwitch>();
    sw.followCamera = &cameraObj;
    sw.selectplane = &plane;

    sw.Toggle();
    EXPECT_FALSE(sw.isOn());
    EXPECT_TRUE(logs.has("view: no creature to follow"));

    b.setActive(true);
    // The goal is (3, 0, 10) + (0, 2, -5) = (3, 2, 5). It is checked without a frame in between,
    // so Toggle() itself has to place the camera there.
    b.setPosition({3, 0, 10});
    sw.Toggle();
    ASSERT_TRUE(sw.isOn());
    EXPECT_TRUE(cameraObj.activeSelf());
    EXPECT_EQ(follow.objectToFollow.get(), &b);
    EXPECT_NEAR(pl::distance(cameraObj.position(), {3, 2, 5}), 0, 1e-4f) << "starts on its goal";

    // The switch notices a change of creature while a frame runs, so a frame comes before each
    // check.
    b.setActive(false);
    a.setActive(true);
    frame();
    EXPECT_EQ(follow.objectToFollow.get(), &a) << "another creature shown: it is followed";
    a.setActive(false);
    frame();
    EXPECT_FALSE(sw.isOn());
    EXPECT_FALSE(cameraObj.activeSelf());
}

}  // namespace
}  // namespace pellora
