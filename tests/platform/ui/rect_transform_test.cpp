/*
 * Pins down how a RectTransform's anchors, pivot, size and position become screen corners, and how
 * screen points are turned back into local ones. Most tests use a 400 x 300 screen whose canvas
 * has one unit per pixel, so expected values can be worked out by hand from the lower-left origin.
 * Geometry is often checked twice, straight after a change and again after frame(), because the
 * layout pass writes the placement onto the object and must not alter the result. Others cover
 * canvas scaling, reparenting, copying, direct moves of the object and the cases in which a
 * conversion has to report failure.
 */
#include <cmath>

#include "platform/core/format.h"
#include "platform/render/camera.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace pl;
using pl::test::UiFixture;

namespace {

// The screen rectangle of an upright rectangle, as (xMin, yMin, xMax, yMax).
Vec4 screenBox(const RectTransform& rt) {
    // Corners 0 and 2 are diagonal opposites and equal the minimum and maximum only while the
    // rectangle is upright. Tests that turn a widget therefore compare screenCorners() directly.
    const auto c = rt.screenCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

// The label is printed on failure, which is the only way to tell which row of a table went wrong.
void expectBox(const RectTransform& rt, Vec4 want, const std::string& what) {
    const Vec4 got = screenBox(rt);
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3) << what;
    EXPECT_NEAR(got.w, want.w, 1e-3) << what;
}

// Callers pass a wider tolerance where the value comes out of a rotation or a camera projection
// and float error grows.
void expectNear(Vec2 got, Vec2 want, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
}

}  // namespace

// On each axis the size is the anchor span plus sizeDelta. The pivot sits at the point that
// divides the anchor span in the pivot's proportion, moved by the anchored position.
TEST_F(UiFixture, AnchorsPivotSizeAndPositionPlaceTheRectangle) {
    // Screen 400 x 300, one canvas unit per pixel.
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        // Expected screen box as xMin, yMin, xMax, yMax, not as position and size.
        Vec4 box;
    };
    // The last row uses every input. Anchors at 0.25 and 0.75 of 400 span 100 to 300, so the width
    // is 200 + 10 = 210. Pivot x 0 picks the left anchor, 100 + 5 = 105, and the box runs from 105
    // to 315. Vertically both anchors lie at 150, and a height of 20 about the middle gives 140 to
    // 160.
    const std::vector<Case> cases = {
        {"centred default",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 100},
         {0, 0},
         {150, 100, 250, 200}},
        {"moved from the centre",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 100},
         {10, -20},
         {160, 80, 260, 180}},
        {"pivot lower left",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 100},
         {0, 0},
         {200, 150, 300, 250}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {300, 250, 400, 300}},
        {"stretched over the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 400, 300}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {-20, -40},
         {0, 0},
         {10, 20, 390, 280}},
        {"top band", {0, 1}, {1, 1}, {.5f, 1}, {0, 50}, {0, 0}, {0, 250, 400, 300}},
        {"partial span, left pivot",
         {.25f, .5f},
         {.75f, .5f},
         {0, .5f},
         {10, 20},
         {5, 0},
         {105, 140, 315, 160}},
    };
    Canvas& canvas = createCanvas(engine, "canvas");
    for (const Case& c : cases) {
        // Objects of earlier rows stay under the canvas; siblings do not influence each other's
        // placement, so nothing needs clearing.
        RectTransform& rt = createUiObject(engine, c.what, canvas.gameObject());
        rt.setAnchors(c.anchorMin, c.anchorMax);
        rt.setPivot(c.pivot);
        rt.setSizeDelta(c.sizeDelta);
        rt.setAnchoredPosition(c.anchored);
        expectBox(rt, c.box, c.what);
        // Setting all five values in one call must give the same box as the four separate setters
        // above.
        RectTransform& once = createUiObject(engine, c.what, canvas.gameObject());
        once.setPlacement(c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchored);
        expectBox(once, c.box, std::string(c.what) + " placed at once");
        // The layout pass writes the same placement onto the object.
        frame();
        expectBox(rt, c.box, std::string(c.what) + " after a frame");
        const Vec3 p = rt.gameObject().position();
        // The object's position is its pivot, not its centre or corner. For the partial span this
        // is (105 + 210 * 0, 140 + 20 * 0.5) = (105, 150).
        const Vec2 pivotOnScreen{c.box.x + (c.box.z - c.box.x) * c.pivot.x,
                                 c.box.y + (c.box.w - c.box.y) * c.pivot.y};
        expectNear({p.x, p.y}, pivotOnScreen, std::string(c.what) + ": object position");
    }
}

TEST_F(UiFixture, OffsetsAreTheCornersRelativeToTheAnchors) {
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& rt = createUiObject(engine, "panel", canvas.gameObject());
    rt.setAnchors({0, 0}, {1, 1});
    // The stretched panel becomes 380 x 260. With a pivot in the middle the loss is shared by both
    // sides: 10 left and right, 20 below and above.
    rt.setSizeDelta({-20, -40});
    expectNear(rt.offsetMin(), {10, 20}, "offsetMin");
    expectNear(rt.offsetMax(), {-10, -20}, "offsetMax");

    // The content area below a banner band: only the top edge moves down.
    rt.setOffsetMax({0, -148.4f});
    // The right edge moves too, from 390 to 400, because the x offset goes from -10 to 0. The
    // lower-left corner has to stay where it was.
    expectBox(rt, {10, 20, 400, 300 - 148.4f}, "after setOffsetMax");
    expectNear(rt.offsetMin(), {10, 20}, "offsetMin kept");
    // The mirrored check: moving the lower-left corner to its anchor must leave the upper-right
    // offset alone.
    rt.setOffsetMin({0, 0});
    expectBox(rt, {0, 0, 400, 300 - 148.4f}, "after setOffsetMin");
    expectNear(rt.offsetMax(), {0, -148.4f}, "offsetMax kept");
}

// The width and height ratios are blended as a geometric mean weighted by the match factor: 0
// takes the width ratio, 1 the height ratio.
TEST_F(UiFixture, CanvasScaleFollowsTheScreenByTheMatchFactor) {
    struct Case {
        int w, h;
        Canvas::ScaleMode mode;
        Vec2 reference;
        float match;
        float scale;
    };
    using M = Canvas::ScaleMode;
    // Where both ratios are equal, as with 540 x 960, the match has no effect. For 1080 x 2340 the
    // ratios are 1 and 1.21875, so a match of 0.5 gives sqrt(1 * 1.21875), about 1.104. A zero
    // reference width would mean a division by zero, so the scale falls back to 1.
    const std::vector<Case> cases = {
        {1080, 1920, M::ScaleWithScreenSize, {1080, 1920}, 0, 1},
        {540, 960, M::ScaleWithScreenSize, {1080, 1920}, 0.3f, 0.5f},
        {1080, 2340, M::ScaleWithScreenSize, {1080, 1920}, 0, 1},
        {1080, 2340, M::ScaleWithScreenSize, {1080, 1920}, 1, 2340.0f / 1920},
        {1080, 2340, M::ScaleWithScreenSize, {1080, 1920}, 0.5f, std::sqrt(2340.0f / 1920)},
        {1440, 1920, M::ScaleWithScreenSize, {1080, 1920}, 0.5f, std::sqrt(1440.0f / 1080)},
        {1440, 1920, M::ScaleWithScreenSize, {1080, 1920}, 7, 1},  // the match is clamped to 1
        {1440, 1920, M::ScaleWithScreenSize, {0, 1920}, 0, 1},     // a bad reference: 1
        {1440, 1920, M::ConstantPixelSize, {1080, 1920}, 0, 1},
    };
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& corner = createUiObject(engine, "corner", canvas.gameObject());
    corner.setAnchors({1, 1}, {1, 1});
    corner.setPivot({1, 1});
    corner.setSizeDelta({100, 50});
    for (const Case& c : cases) {
        // No frame() runs in this loop: scale, canvas rectangle and widget corners must follow the
        // new screen size straight away.
        engine.screen().width = c.w;
        engine.screen().height = c.h;
        canvas.scaleMode = c.mode;
        canvas.referenceResolution = c.reference;
        canvas.matchWidthOrHeight = c.match;
        const std::string what =
            std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + toText(c.match);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5) << what;
        const Rect r = canvas.getComponent<RectTransform>()->rect();
        // The canvas measures itself in its own units. At 1080 x 2340 with match 1 it is 1080 /
        // 1.21875, about 886 units wide, and 1920 units high.
        EXPECT_NEAR(r.width, c.w / c.scale, 1e-2) << what;
        EXPECT_NEAR(r.height, c.h / c.scale, 1e-2) << what;
        // A corner widget stays in the corner at the scaled size.
        expectBox(corner, {c.w - 100 * c.scale, c.h - 50 * c.scale, float(c.w), float(c.h)}, what);
    }
    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    // The constant factor counts only in this mode; the ConstantPixelSize row above relied on its
    // default of 1.
    canvas.constantScaleFactor = 2;
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2);
}

TEST_F(UiFixture, NestedRectanglesComposeScaleAndRotation) {
    engine.screen().width = 800;
    engine.screen().height = 600;
    Canvas& canvas = createCanvas(engine, "canvas");
    canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas.constantScaleFactor = 2;  // the canvas is 400 x 300 units
    RectTransform& panel = createUiObject(engine, "panel", canvas.gameObject());
    panel.setSizeDelta({100, 50});  // centred
    RectTransform& inner = box(panel.gameObject(), "inner", 10, 5, 20, 10);
    // 2 px per unit: panel spans (300, 250)-(500, 350); inner starts 20, 10 px into it.
    expectBox(panel, {300, 250, 500, 350}, "panel");
    expectBox(inner, {320, 260, 360, 280}, "inner");

    panel.gameObject().setLocalScale({2, 1, 1});
    // Scaling works about the panel's pivot at x 400, so its left edge moves to 400 - 200 = 200.
    // The inner offsets double as well: 10 units become 10 * 2 * 2 = 40 pixels and 30 units become
    // 120. The y values stay as they were.
    expectBox(inner, {400 - 200 + 40, 260, 400 - 200 + 120, 280}, "inner of a wider panel");

    // A quarter turn of the panel (counter-clockwise seen on screen) turns the inner corners
    // about the panel's centre (400, 300).
    panel.gameObject().setLocalScale({1, 1, 1});
    panel.gameObject().setLocalEulerAngles({0, 0, 90});
    const auto c = inner.screenCorners();
    // Lower-left corner: 80 px left and 40 px below the centre before the turn.
    expectNear(c[0], {400 + 40, 300 - 80}, "turned lower left");
    // Before the turn this corner is at (-40, -20) from the centre, and (x, y) becomes (-y, x) =
    // (20, -40).
    expectNear(c[2], {400 + 20, 300 - 40}, "turned upper right");
    Vec2 centre;
    ASSERT_TRUE(UiEvents::screenCentreOf(inner.gameObject(), centre));
    // The midpoint of the two turned corners, (440, 220) and (420, 260).
    expectNear(centre, {430, 240}, "turned centre");
}

TEST_F(UiFixture, MovingTheObjectDirectlyIsAdoptedAsTheAnchoredPosition) {
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& coin = createUiObject(engine, "coin", canvas.gameObject());
    coin.setAnchors({1, 1}, {1, 1});
    coin.setSizeDelta({10, 10});
    // Lets the layout pass place the coin once, so that the move below changes a placement that
    // has already been written.
    frame();
    // A tween moves the object in world space (screen pixels here).
    coin.gameObject().setPosition({350, 280, 0});
    // The upper-right anchor lies at (400, 300), so (350, 280) is (-50, -20) from it. The new
    // value must be readable before any frame has run.
    expectNear(coin.anchoredPosition(), {-50, -20}, "adopted at once");
    frame();
    // Had the pass written the old anchored position back, it would undo a tween on every frame.
    expectNear(coin.anchoredPosition(), {-50, -20}, "kept by the layout pass");
    // The screen grows: the coin keeps its place relative to its corner anchor.
    engine.screen().width = 800;
    frame();
    const Vec3 p = coin.gameObject().position();
    // The anchor is now at (800, 300), and the adopted (-50, -20) leads to (750, 280).
    expectNear({p.x, p.y}, {750, 280}, "follows its anchor");
}

TEST_F(UiFixture, ReparentingWithoutKeepingWorldPlacementKeepsTheAnchoredPosition) {
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& left = box(canvas.gameObject(), "left", 0, 0, 200, 300);
    RectTransform& right = box(canvas.gameObject(), "right", 200, 0, 200, 300);
    RectTransform& item = box(left.gameObject(), "item", 10, 20, 30, 30);
    frame();
    // With false the local layout wins: the same (10, 20) now counts from the right half, which
    // starts at x 200, so the item jumps on screen.
    item.gameObject().setParent(&right.gameObject(), false);
    expectNear(item.anchoredPosition(), {10, 20}, "local layout kept");
    expectBox(item, {210, 20, 240, 50}, "inside the new parent");

    // Keeping the world placement instead keeps the screen position.
    item.gameObject().setParent(&left.gameObject(), true);
    expectBox(item, {210, 20, 240, 50}, "world placement kept");
    // The item stays at x 210 although its parent starts at 0 again, so the anchored position has
    // to absorb the 200 pixels and the item lies outside its parent.
    expectNear(item.anchoredPosition(), {210, 20}, "anchored against the new parent");
}

TEST_F(UiFixture, TemplateCopiesKeepTheirLayout) {
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& panel = box(canvas.gameObject(), "panel", 100, 100, 200, 100);
    RectTransform& prefab = box(canvas.gameObject(), "prefab", 7, 8, 40, 20);
    prefab.gameObject().setActive(false);
    GameObject& copy = engine.instantiate(prefab.gameObject(), &panel.gameObject());
    // The template is inactive, so the copy is switched on explicitly before it is measured.
    copy.setActive(true);
    auto* rt = copy.getComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    // The copy keeps the template's (7, 8), now counted from the panel's corner at (100, 100).
    expectBox(*rt, {107, 108, 147, 128}, "copy under the panel");
    frame();
    // The layout pass must arrive at the same box and not return the copy to the template's place.
    expectBox(*rt, {107, 108, 147, 128}, "copy after a frame");
}

// With a null camera the screen point is carried straight along z onto the rectangle's plane, and
// the hit is then expressed in the rectangle's own unscaled, unturned units.
TEST_F(UiFixture, ScreenPointToLocalPointMeasuresFromThePivot) {
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& bg = createUiObject(engine, "bg", canvas.gameObject());
    bg.setSizeDelta({200, 100});  // centred on (200, 150)
    struct Case {
        const char* what;
        Vec3 euler;
        Vec3 scale;
        Vec2 pivot;
        Vec2 screen;
        Vec2 local;
    };
    // The far-outside row succeeds because only the plane must be met, not the rectangle. For the
    // quarter turn the screen offset (50, 0) is turned back to (0, -50). The tilt shortens widths
    // by cos 60 = 0.5, so 25 pixels on screen are 50 units on the rectangle.
    const std::vector<Case> cases = {
        {"centre", {}, {1, 1, 1}, {.5f, .5f}, {200, 150}, {0, 0}},
        {"right edge", {}, {1, 1, 1}, {.5f, .5f}, {300, 150}, {100, 0}},
        {"far outside", {}, {1, 1, 1}, {.5f, .5f}, {600, 450}, {400, 300}},
        {"lower-left pivot", {}, {1, 1, 1}, {0, 0}, {200, 150}, {0, 0}},
        {"scaled twice", {}, {2, 2, 1}, {.5f, .5f}, {300, 150}, {50, 0}},
        {"turned a quarter", {0, 0, 90}, {1, 1, 1}, {.5f, .5f}, {250, 150}, {0, -50}},
        {"tilted 60 about y", {0, 60, 0}, {1, 1, 1}, {.5f, .5f}, {225, 150}, {50, 0}},
    };
    for (const Case& c : cases) {
        // All rows share one object, so each sets rotation, scale, pivot and position, or the
        // previous row's values would leak in.
        bg.gameObject().setLocalEulerAngles(c.euler);
        bg.gameObject().setLocalScale(c.scale);
        bg.setPivot(c.pivot);
        // Keeps the pivot on the canvas centre (200, 150), which is the local origin in every row.
        bg.setAnchoredPosition({0, 0});
        Vec2 local;
        ASSERT_TRUE(bg.screenPointToLocalPoint(c.screen, nullptr, local)) << c.what;
        expectNear(local, c.local, c.what, 1e-2f);
    }
}

TEST_F(UiFixture, ScreenPointToLocalPointFailsWhenTheRectangleIsEdgeOn) {
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& bg = createUiObject(engine, "bg", canvas.gameObject());
    bg.setSizeDelta({200, 100});
    bg.gameObject().setLocalEulerAngles({0, 90, 0});
    Vec2 local{123, 456};
    // Turned by 90 degrees, the plane runs along the viewing direction, so there is no single
    // point to return, even at the pivot itself.
    EXPECT_FALSE(bg.screenPointToLocalPoint({200, 150}, nullptr, local));
    EXPECT_EQ(local, (Vec2{123, 456})) << "a failed conversion leaves the point alone";
    EXPECT_FALSE(bg.containsScreenPoint({200, 150}, nullptr));
    // Collapsed to a line: no plane to meet either.
    bg.gameObject().setLocalEulerAngles({0, 0, 0});
    bg.gameObject().setLocalScale({0, 1, 1});
    EXPECT_FALSE(bg.screenPointToLocalPoint({200, 150}, nullptr, local));
}

TEST_F(UiFixture, ScreenPointToLocalPointThroughACameraNeedsThePlaneInFront) {
    engine.screen().width = 200;
    engine.screen().height = 200;
    GameObject& camObject = engine.createObject("camera");
    Camera& cam = camObject.addComponent<Camera>();
    // The screen is square, so the angle is 90 degrees both across and upwards, 45 to either side.
    cam.fieldOfView = 90;
    // A rectangle in the world, 10 units ahead, facing the camera.
    GameObject& board = engine.createObject("board");
    RectTransform& rt = board.addComponent<RectTransform>();
    rt.setSizeDelta({4, 4});
    board.setPosition({0, 0, 10});
    Vec2 local;
    ASSERT_TRUE(rt.screenPointToLocalPoint({100, 100}, &cam, local));
    expectNear(local, {0, 0}, "straight ahead");
    // The right edge of the view is 45 degrees off: 10 units to the right at that distance.
    ASSERT_TRUE(rt.screenPointToLocalPoint({200, 100}, &cam, local));
    // The board reaches just 2 units to each side; a point 10 units out still converts because the
    // plane has no border.
    expectNear(local, {10, 0}, "at the view's edge", 1e-2f);
    camObject.setEulerAngles({0, 180, 0});  // looking away
    // The plane is now behind the camera. Meeting it at a negative distance must not count as a
    // hit.
    EXPECT_FALSE(rt.screenPointToLocalPoint({100, 100}, &cam, local));
}

TEST_F(UiFixture, ScreenCentreOfIsFalseForHiddenObjectsAndObjectsOutsideCanvases) {
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& button = box(canvas.gameObject(), "button", 40, 60, 20, 10);
    Vec2 centre;
    ASSERT_TRUE(UiEvents::screenCentreOf(button.gameObject(), centre));
    // Lower-left corner plus half the size: 40 + 10 and 60 + 5.
    EXPECT_EQ(centre, (Vec2{50, 65}));
    button.gameObject().setActive(false);
    EXPECT_FALSE(UiEvents::screenCentreOf(button.gameObject(), centre));
    // Each condition is restored before the next is broken, so every false below has one cause.
    button.gameObject().setActive(true);
    canvas.setEnabled(false);
    EXPECT_FALSE(UiEvents::screenCentreOf(button.gameObject(), centre));
    canvas.setEnabled(true);
    GameObject& loose = engine.createObject("loose");
    loose.addComponent<RectTransform>();
    EXPECT_FALSE(UiEvents::screenCentreOf(loose, centre));
    // Neither a RectTransform without a canvas above it nor an object without a RectTransform has
    // a place on the screen.
    EXPECT_FALSE(UiEvents::screenCentreOf(engine.createObject("plain"), centre));
}
