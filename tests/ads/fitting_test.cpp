// The in-house interstitial picture fitted to the screen: full width with bands above and
// below on narrow screens, full height with bands at the sides on wide ones.

#include <gtest/gtest.h>

#include "ads/QuelvoGecisImage.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_objects.h"

namespace pellora::test {
namespace {

// Lays out the interstitial picture on several screen sizes and compares the result with sizes
// worked out by hand. Each case builds a bare canvas with a picture and two children, adds the
// fitting component, runs two frames and reads the sizes back, together with the log line that
// names the branch taken. The component does its work and its logging frame by frame, so a second
// test counts its lines while the canvas is shown and after it is hidden.
struct FitCase {
    int w, h;
    const char* kase;
    pl::Vec2 own, child0, child1;
};

TEST(QuelvoGecisImageTest, FitsThePictureToEveryScreenShape) {
    // The picture's shape is 1080 / 1920 = 0.5625. A 1080x2340 screen is narrower (0.46), so the
    // picture takes the full width and 1080 / 0.5625 = 1920 of the height, leaving 420 for the
    // bands. 1440x1920 is wider (0.75), so it takes the full height and 1920 * 0.5625 = 1080 of
    // the width, leaving 360.
    const FitCase cases[] = {
        {1080, 1920, "11", {1080, 1920}, {108, 108}, {108, 54}},
        {720, 1280, "11", {720, 1280}, {72, 72}, {72, 36}},
        {1080, 2340, "33", {1080, 1920}, {108, 108}, {108, 54}},
        {1440, 1920, "22", {1080, 1920}, {115.2f, 115.2f}, {115.2f, 57.6f}},
    };
    for (const FitCase& c : cases) {
        pl::Engine e;
        e.log().setStderr(false);
        pl::LogCapture logs(e.log());
        e.screen().width = c.w;
        e.screen().height = c.h;
        pl::GameObject& canvas = pl::createCanvas(e, "AdsCanvas").gameObject();
        pl::RectTransform& pic = pl::createUiObject(e, "AdsPicture", canvas);
        // The order of creation matters: the expected sizes go by child index, and the second
        // child is half as high as the first.
        pl::RectTransform& c0 = pl::createUiObject(e, "AdsClose", pic.gameObject());
        pl::RectTransform& c1 = pl::createUiObject(e, "AdsOpen", pic.gameObject());
        pic.gameObject().addComponent<QuelvoGecisImage>();
        e.frame(0.02f);
        e.frame(0.02f);
        const std::string where = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_NEAR(pic.sizeDelta().x, c.own.x, 1e-3) << where;
        EXPECT_NEAR(pic.sizeDelta().y, c.own.y, 1e-2) << where;
        EXPECT_NEAR(c0.sizeDelta().x, c.child0.x, 1e-3) << where;
        EXPECT_NEAR(c0.sizeDelta().y, c.child0.y, 1e-3) << where;
        EXPECT_NEAR(c1.sizeDelta().x, c.child1.x, 1e-3) << where;
        EXPECT_NEAR(c1.sizeDelta().y, c.child1.y, 1e-3) << where;
        EXPECT_TRUE(logs.contains(std::string(c.kase) + " ")) << where << " takes case " << c.kase;
        EXPECT_TRUE(logs.has("00 Screen.width=" + std::to_string(c.w)));
        EXPECT_TRUE(logs.has("00 reklamCozunurlukOran=0.5625"));
    }
}

TEST(QuelvoGecisImageTest, WritesSixLinesPerFrameOnlyWhileShown) {
    pl::Engine e;
    e.log().setStderr(false);
    e.screen().width = 1080;
    e.screen().height = 1920;
    pl::GameObject& canvas = pl::createCanvas(e, "AdsCanvas").gameObject();
    pl::RectTransform& pic = pl::createUiObject(e, "AdsPicture", canvas);
    pl::createUiObject(e, "A", pic.gameObject());
    pl::createUiObject(e, "B", pic.gameObject());
    pic.gameObject().addComponent<QuelvoGecisImage>();
    e.frame(0.02f);
    // Attached after the first frame, so its lines do not count: two further frames of six lines
    // make 12.
    pl::LogCapture logs(e.log());
    e.frame(0.02f);
    e.frame(0.02f);
    EXPECT_EQ(logs.lines().size(), 12u);
    // Hiding the parent canvas is enough to silence the component on the picture below it.
    canvas.setActive(false);
    logs.clear();
    e.frame(0.02f);
    EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
}  // namespace pellora::test
