// The camera-feed background and the gyroscope camera on the real feed and gyroscope services.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/device/internal/gyroscope_view.h"
#include "platform/render/camera.h"
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/draw_list.h"
#include "tests/view/view_world.h"
#include "view/CameraAsBackground.h"
#include "view/CameraBackgroundFrame.h"
#include "view/GyroCamera.h"

namespace pellora {
namespace {

// Nothing is normalised here, so both arguments must already have unit length; an all-zero
// quaternion gives a dot product of 0 and never matches.
bool sameRotation(pl::Quat a, pl::Quat b) {
    return std::fabs(std::fabs(pl::dot(a, b)) - 1) < 1e-5f;
}

// Builds the background as canvas, then frame, then picture. The picture carries both the image
// and the fitter, and the frame is told which child it serves, so a turn of the picture can change
// the size of the frame around it.
class Background : public test::ViewWorld {
  protected:
    Background() {
        pl::GameObject& holder = canvas("CameraBackground");
        frameRect = &pl::createUiObject(engine, "CameraFrame", holder);
        picture = &pl::createUiObject(engine, "CameraImage", frameRect->gameObject());
        image = &picture->gameObject().addComponent<pl::RawImage>();
        fitter = &picture->gameObject().addComponent<pl::AspectRatioFitter>();
        fitter->aspectMode = pl::AspectRatioFitter::AspectMode::EnvelopeParent;
        frameRect->gameObject().addComponent<CameraBackgroundFrame>().picture =
            &picture->gameObject();
        pl::Engine::BuildScope scope(engine);
        // The two fields can be set only after the component exists. The scope stays open until
        // the constructor ends, so whatever runs when it closes finds both of them filled.
        background = &holder.addComponent<CameraAsBackground>();
        background->image = image;
        background->arf = fitter;
    }

    pl::RectTransform* frameRect = nullptr;
    pl::RectTransform* picture = nullptr;
    pl::RawImage* image = nullptr;
    pl::AspectRatioFitter* fitter = nullptr;
    CameraAsBackground* background = nullptr;
};

// The test body runs no frames of its own: the feed must exist, play and be on the image once the
// fixture is ready.
TEST_F(Background, TheFeedIsCreatedAtTheScreensSizeAndShownByTheImage) {
    ASSERT_TRUE(background->cam);
    EXPECT_EQ(background->cam->requestedWidth(), 1080);
    EXPECT_EQ(background->cam->requestedHeight(), 2340);
    EXPECT_TRUE(background->cam->isPlaying());
    EXPECT_EQ(image->texture, background->cam->texture());
}

// The wanted z is the feed's rotation plus 100 when mirrored, so 180 mirrored gives 280. The ratio
// is width over height as delivered, before any turn: 720 / 1280 = 0.5625. The cases share one
// fixture, and neighbours differ in both values, so a result left over from the case before cannot
// pass.
TEST_F(Background, TheImageTurnsByTheFeedsRotationAndTakesItsRatio) {
    struct Case {
        pl::ScriptedCameraFrame frame;
        float z;      // the Euler z the image must get
        float ratio;  // the fitter's ratio
    } cases[] = {
        {{1280, 720, 90, false}, 90, 1.7777778f},
        {{640, 480, 0, true}, 100, 1.3333334f},  // mirrored: 100 more
        {{720, 1280, 270, false}, 270, 0.5625f},
        {{1920, 1080, 180, true}, 280, 1.7777778f},
    };
    for (const Case& c : cases) {
        feeds->script(c.frame);
        frames(2);
        EXPECT_TRUE(
            sameRotation(picture->gameObject().localRotation(), pl::Quat::euler(-180, 180, c.z)))
            << c.frame.width << "x" << c.frame.height << " at " << c.frame.rotationAngle;
        EXPECT_FLOAT_EQ(fitter->aspectRatio, c.ratio);
    }
}

TEST_F(Background, AFeedBelow100PixelsLeavesTheImageAlone) {
    // The height is far above 100, so it is the width alone that holds the image back. Identity
    // and a ratio of 1 are what the picture has before a usable frame comes.
    feeds->script({99, 720, 90, false});
    frames(3);
    EXPECT_EQ(background->cam->width(), 99) << "the frame did arrive";
    EXPECT_TRUE(sameRotation(picture->gameObject().localRotation(), pl::Quat::identity()));
    EXPECT_FLOAT_EQ(fitter->aspectRatio, 1);
}

TEST_F(Background, AQuarterTurnedPictureCoversTheScreenUpright) {
    feeds->script({1280, 720, 90, false});
    frames(3);  // the turn lands, then the frame and the fitter are laid out
    // The frame's sides are swapped against the 1080 by 2340 screen. To cover 2340 by 1080 at a
    // ratio of 1280 to 720 the picture has to be 2340 by 1316.25, and the quarter turn makes that
    // 1316.25 across and 2340 up, enough for the screen.
    EXPECT_EQ(frameRect->rect().size(), (pl::Vec2{2340, 1080})) << "the screen turned";

    const std::vector<pl::UiDrawItem> items = pl::buildUiDrawList(engine);
    const pl::UiDrawItem* shown = nullptr;
    // Finds the item by its texture and not by its place in the list. `shown` points into `items`,
    // which must stay alive and unchanged until the last check.
    for (const auto& it : items)
        if (it.texture == background->cam->texture()) shown = &it;
    ASSERT_NE(shown, nullptr);
    // Covers the whole screen.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (pl::Vec2 c : shown->corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    // Half a pixel of slack on each side absorbs rounding; the picture may reach beyond the screen
    // but must not fall short of it.
    EXPECT_LE(minX, 0.5f);
    EXPECT_GE(maxX, 1079.5f);
    EXPECT_LE(minY, 0.5f);
    EXPECT_GE(maxY, 2339.5f);
    // The texture's top-left corner (the upright picture's top-right, as the camera turned it)
    // lands at the upper right, and its lower-left corner (the picture's top-left) at the
    // upper left: the picture stands upright.
    EXPECT_GT(shown->corners[1].x, 540);
    // 540 and 1170 are the middle of the screen, so these checks ask only for the quarter each
    // corner falls in. Together they tell the upright picture from one turned the other way.
    EXPECT_GT(shown->corners[1].y, 1170);
    EXPECT_LT(shown->corners[0].x, 540);
    EXPECT_GT(shown->corners[0].y, 1170);
}

class Gyro : public test::ViewWorld {
  protected:
    // The view camera as the play screen makes it: at (0, 1, -2), looking 30 degrees down.
    pl::GameObject& makeCamera() {
        // The pose is set before a test adds GyroCamera, so the component starts from the position
        // and rotation the scene gives.
        pl::GameObject& cam = engine.createObject("Main Camera");
        cam.addComponent<pl::Camera>();
        cam.setPosition({0, 1, -2});
        cam.setEulerAngles({30, 0, 0});
        return cam;
    }
};

TEST_F(Gyro, TheIdentityAttitudeMakesTheLocalRotationRotFix) {
    pl::GameObject& cam = makeCamera();
    auto& g = cam.addComponent<GyroCamera>();
    frames(2);
    EXPECT_TRUE(g.gyroSupported);
    EXPECT_EQ(g.gyro, gyro);
    EXPECT_TRUE(gyro->enabled());
    // x, y, z, w in that order: a half turn about z. An identity attitude leaves just this as the
    // local rotation, in whichever order the two are multiplied; the next test covers the order.
    EXPECT_EQ(g.rotFix, (pl::Quat{0, 0, 1, 0}));
    EXPECT_TRUE(sameRotation(cam.localRotation(), {0, 0, 1, 0}));

    pl::GameObject* parent = cam.parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->name(), "camParent");
    const pl::Quat p = parent->rotation();
    // These are cos 50° and sin 50° times the square root of a half: a turn of 90 degrees about x
    // followed by 100 about y. The camera's half turn about z leaves forward alone, the 90 degrees
    // tip it straight down and the turn about y keeps it there.
    EXPECT_NEAR(p.x, 0.454519f, 1e-5f);
    EXPECT_NEAR(p.y, 0.541675f, 1e-5f);
    EXPECT_NEAR(p.z, -0.541675f, 1e-5f);
    EXPECT_NEAR(p.w, 0.454519f, 1e-5f);
    EXPECT_NEAR(pl::distance(parent->position(), {0, 1, -2}), 0, 1e-5f);
    EXPECT_NEAR(pl::distance(cam.position(), {0, 1, -2}), 0, 1e-5f) << "the camera stays put";
    // The phone lies flat: the view looks at the floor.
    EXPECT_NEAR((cam.rotation() * pl::Vec3::forward()).y, -1, 1e-5f);
}

TEST_F(Gyro, TheViewFollowsTheAttitudeAndTheYawIsRecordedOnce) {
    pl::GameObject& cam = makeCamera();
    auto& g = cam.addComponent<GyroCamera>();
    const pl::Quat steered = pl::viewFromYawPitch(40, 10);
    // The attitude is worked out backwards from a chosen view, so the camera must turn it into
    // that same view again.
    scriptedGyro->setAttitude(pl::attitudeForView(steered));
    frames(2);
    EXPECT_TRUE(sameRotation(cam.rotation(), steered)) << "the view the stand-in steered to";
    // Recorded at the first frame, before the first attitude is applied.
    const float yaw = g.startY;
    EXPECT_NE(yaw, 0);
    scriptedGyro->setAttitude(pl::attitudeForView(pl::viewFromYawPitch(-70, 0)));
    frames(2);
    // With no pitch, forward lies level and its x is the sine of the yaw: about -0.94 for -70
    // degrees.
    EXPECT_NEAR((cam.rotation() * pl::Vec3::forward()).x, -std::sin(70 * pl::kDeg2Rad), 1e-4f);
    // Compared exactly, since a second recording would follow the new view.
    EXPECT_EQ(g.startY, yaw);
}

TEST_F(Gyro, WithoutAGyroscopeTheCameraKeepsTheScenesRotation) {
    // Support is withdrawn before the component is added, so it finds no gyroscope from its first
    // frame on.
    scriptedGyro->setSupported(false);
    pl::GameObject& cam = makeCamera();
    const pl::Quat scene = cam.rotation();
    auto& g = cam.addComponent<GyroCamera>();
    frames(3);
    EXPECT_FALSE(g.gyroSupported);
    EXPECT_EQ(g.gyro, nullptr);
    EXPECT_FALSE(gyro->enabled());
    EXPECT_EQ(g.rotFix, (pl::Quat{0, 0, 0, 0}));
    EXPECT_EQ(g.startY, 0);
    // The parent is made even so, but unturned, which leaves the camera's rotation in the world as
    // the scene set it.
    ASSERT_NE(cam.parent(), nullptr);
    EXPECT_EQ(cam.parent()->name(), "camParent");
    EXPECT_TRUE(sameRotation(cam.parent()->rotation(), pl::Quat::identity()));
    EXPECT_TRUE(sameRotation(cam.rotation(), scene));
    EXPECT_FALSE(logs.contains("gyro")) << "nothing is logged";
}

}  // namespace
}  // namespace pellora
