/*
 * Drives the UI event system with fed touches and mouse input and compares the handler calls it
 * makes, in order. Input is fed first and frame() then delivers it; handlers write lines such as
 * "A:down" into one shared list, and take() hands over what has come in since the last call.
 * Because all objects write to the same list, the order between different objects is checked too.
 * Hit testing is covered on its own, without any input.
 */
#include "tests/platform/ui/ui_fixture.h"

using namespace pl;
using pl::test::Lines;
using pl::test::UiFixture;

namespace {

// A raycast that finds nothing yields null, which becomes a word the table can compare.
std::string nameOf(const GameObject* o) {
    return o ? o->name() : "none";
}

}  // namespace

TEST_F(UiFixture, HitTestingPicksTheTopMostShownTarget) {
    struct Case {
        const char* what;
        // Runs once the scene has been built. It takes the fixture and looks objects up by name
        // because every row creates them anew.
        std::function<void(UiFixture&)> change;
        Vec2 point;
        std::string hit;
    };
    // Two canvases: "front" comes first in the scene but has the higher sorting order.
    const std::vector<Case> cases = {
        {"later sibling on top", [](UiFixture&) {}, {50, 50}, "B"},
        {"outside everything", [](UiFixture&) {}, {390, 290}, "none"},
        {"not a raycast target",
         [](UiFixture& f) { f.engine.find("B")->getComponent<Image>()->raycastTarget = false; },
         {50, 50},
         "A"},
        {"hidden object",
         [](UiFixture& f) { f.engine.find("B")->setActive(false); },
         {50, 50},
         "A"},
        {"image switched off",
         [](UiFixture& f) { f.engine.find("B")->getComponent<Image>()->setEnabled(false); },
         {50, 50},
         "A"},
        {"group blocks no rays",
         [](UiFixture& f) {
             // The group sits on B itself, so it must affect its own object and not just the
             // children.
             f.engine.find("B")->addComponent<CanvasGroup>().blocksRaycasts = false;
         },
         {50, 50},
         "A"},
        {"higher sorting order wins", [](UiFixture&) {}, {150, 150}, "F"},
        {"lower canvas shows through where the front is empty", [](UiFixture&) {}, {250, 150}, "C"},
        {"front canvas hidden",
         [](UiFixture& f) { f.engine.find("front")->getComponent<Canvas>()->setEnabled(false); },
         {150, 150},
         "C"},
        {"text counts as a target",
         [](UiFixture& f) {
             // Switching B's image off does not hide its children, so the label can still be hit.
             // Its text is never set: the rectangle counts, not the characters.
             f.engine.find("B")->getComponent<Image>()->setEnabled(false);
             f.box(*f.engine.find("B"), "label", 0, 0, 10, 10).gameObject().addComponent<Text>();
         },
         {45, 45},
         "label"},
    };
    for (const Case& c : cases) {
        // Removes the previous row's scene, so changes such as a disabled canvas do not carry
        // over.
        engine.clear();
        Canvas& front = createCanvas(engine, "front");
        Canvas& back = createCanvas(engine, "back");
        back.sortingOrder = 10;
        front.sortingOrder = 20;
        imageBox(back.gameObject(), "A", 0, 0, 100, 100);
        imageBox(back.gameObject(), "B", 40, 40, 100, 100);
        imageBox(back.gameObject(), "C", 100, 100, 200, 100);
        imageBox(front.gameObject(), "F", 100, 100, 100, 100);
        c.change(*this);
        EXPECT_EQ(nameOf(UiEvents::raycast(engine, c.point)), c.hit) << c.what;
    }
}

TEST_F(UiFixture, PressDragReleaseAndClickGoToThePressedObject) {
    Canvas& canvas = createCanvas(engine, "canvas");
    Image& a = imageBox(canvas.gameObject(), "A", 0, 0, 100, 100);
    Image& b = imageBox(canvas.gameObject(), "B", 200, 0, 100, 100);
    auto& ra = record(a.gameObject(), "A");
    record(b.gameObject(), "B");

    input->feedTouch(1, TouchPhase::Began, 50, 50);
    frame();
    // Enter comes before down, so a handler knows of the pointer before it is pressed.
    EXPECT_EQ(take(), (Lines{"A:enter", "A:down"}));
    EXPECT_EQ(ra.last.pressPosition, (Vec2{50, 50}));
    EXPECT_EQ(ra.last.pointerId, 1);
    // Widgets on this canvas are laid out directly in screen pixels, so no camera goes with the
    // press.
    EXPECT_EQ(ra.last.pressEventCamera, nullptr);

    frame();  // holding still: nothing
    EXPECT_EQ(take(), Lines{});

    input->feedTouch(1, TouchPhase::Moved, 60, 50);
    frame();
    EXPECT_EQ(take(), Lines{"A:drag"});
    EXPECT_EQ(ra.last.delta, (Vec2{10, 0}));

    input->feedTouch(1, TouchPhase::Moved, 250, 50);  // over B now
    frame();
    // Hover follows the finger while the drag stays with the pressed object, and the hover changes
    // are reported before the drag.
    EXPECT_EQ(take(), (Lines{"A:exit", "B:enter", "A:drag"})) << "the drag stays with A";
    EXPECT_EQ(ra.last.position, (Vec2{250, 50}));
    // The press position stays at the start of the gesture while position moves on.
    EXPECT_EQ(ra.last.pressPosition, (Vec2{50, 50}));

    input->feedTouch(1, TouchPhase::Ended, 250, 50);
    frame();
    // A click needs press and release over the same object. The up still goes to A, which had the
    // press, and the exit to B, which the finger was over.
    EXPECT_EQ(take(), (Lines{"A:up", "B:exit"})) << "released over B: no click";

    input->feedTouch(2, TouchPhase::Began, 20, 20);
    frame();
    // The finger lifts 5 pixels from where it went down, without a Moved phase between. The shift
    // must still be reported, and it does not cost the click.
    input->feedTouch(2, TouchPhase::Ended, 25, 20);
    frame();
    EXPECT_EQ(take(), (Lines{"A:enter", "A:down", "A:drag", "A:up", "A:click", "A:exit"}))
        << "the last movement arrives as a drag before the release";
    EXPECT_EQ(events->pressedPointerCount(), 0);
}

TEST_F(UiFixture, ATapFedBetweenFramesClicksOverTwoFrames) {
    Canvas& canvas = createCanvas(engine, "canvas");
    Image& button = imageBox(canvas.gameObject(), "Play", 100, 100, 80, 40);
    record(button.gameObject(), "Play");
    Vec2 centre;
    ASSERT_TRUE(UiEvents::screenCentreOf(button.gameObject(), centre));
    input->feedTouch(9, TouchPhase::Began, centre.x, centre.y);
    // Both phases are queued before any frame runs. Handling just the last would lose the press,
    // so the release waits for the second frame.
    input->feedTouch(9, TouchPhase::Ended, centre.x, centre.y);
    frame();
    EXPECT_EQ(take(), (Lines{"Play:enter", "Play:down"}));
    frame();
    EXPECT_EQ(take(), (Lines{"Play:up", "Play:click", "Play:exit"}));
}

// The touch lands on the label, the deepest image. Neither it nor the icon has a handler, so each
// event climbs to the panel, which has no graphic of its own and could not be hit directly.
TEST_F(UiFixture, EventsBubbleToTheNearestAncestorThatHandlesThem) {
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& panel = box(canvas.gameObject(), "panel", 0, 0, 200, 200);
    record(panel.gameObject(), "panel");
    Image& icon = imageBox(panel.gameObject(), "icon", 10, 10, 50, 50);
    Image& label = imageBox(icon.gameObject(), "label", 0, 0, 20, 20);
    label.gameObject().addComponent<Text>();
    input->feedTouch(1, TouchPhase::Began, 15, 15);
    frame();
    input->feedTouch(1, TouchPhase::Ended, 15, 15);
    frame();
    EXPECT_EQ(take(),
              (Lines{"panel:enter", "panel:down", "panel:up", "panel:click", "panel:exit"}));
}

TEST_F(UiFixture, EnterAndExitFollowAHoveringMouseThroughTheHierarchy) {
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& panel = box(canvas.gameObject(), "panel", 0, 0, 300, 100);
    panel.gameObject().addComponent<Image>();
    // Every recorder writes to the fixture's list, which makes the order between parent and child
    // visible.
    auto hover = [&](GameObject& o, const std::string& label) {
        auto& h = o.addComponent<test::HoverRecorder>();
        h.lines = &lines;
        h.label = label;
    };
    hover(panel.gameObject(), "panel");
    Image& left = imageBox(panel.gameObject(), "left", 0, 0, 100, 100);
    Image& right = imageBox(panel.gameObject(), "right", 200, 0, 100, 100);
    hover(left.gameObject(), "left");
    hover(right.gameObject(), "right");

    struct Step {
        Vec2 mouse;
        Lines expected;
    };
    // Steps build on one another. Entering reports the child before the parent. At (150, 50) the
    // mouse is over the panel's own image, so only the child is left; the panel exits once the
    // mouse is outside all three.
    const std::vector<Step> steps = {
        {{350, 50}, {}},
        {{50, 50}, {"left:enter", "panel:enter"}},
        {{60, 50}, {}},
        {{150, 50}, {"left:exit"}},
        {{250, 50}, {"right:enter"}},
        {{350, 250}, {"right:exit", "panel:exit"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        input->feedMouseMove(steps[i].mouse.x, steps[i].mouse.y);
        frame();
        EXPECT_EQ(take(), steps[i].expected) << "step " << i;
    }
}

// A finger does not hover before or after contact, so press and release take the place of arriving
// and leaving.
TEST_F(UiFixture, TouchesEnterOnPressAndExitOnRelease) {
    Canvas& canvas = createCanvas(engine, "canvas");
    Image& stick = imageBox(canvas.gameObject(), "stick", 0, 0, 100, 100);
    auto& h = stick.gameObject().addComponent<test::HoverRecorder>();
    h.lines = &lines;
    h.label = "stick";
    input->feedTouch(3, TouchPhase::Began, 50, 50);
    frame();
    EXPECT_EQ(take(), Lines{"stick:enter"});
    input->feedTouch(3, TouchPhase::Moved, 70, 50);
    frame();
    // Moving within the same object changes nothing about hover.
    EXPECT_EQ(take(), Lines{});
    input->feedTouch(3, TouchPhase::Ended, 70, 50);
    frame();
    EXPECT_EQ(take(), Lines{"stick:exit"});
}

TEST_F(UiFixture, TwoFingersAreTwoPointers) {
    Canvas& canvas = createCanvas(engine, "canvas");
    record(imageBox(canvas.gameObject(), "A", 0, 0, 100, 100).gameObject(), "A");
    record(imageBox(canvas.gameObject(), "B", 200, 0, 100, 100).gameObject(), "B");
    input->feedTouch(1, TouchPhase::Began, 50, 50);
    input->feedTouch(2, TouchPhase::Began, 250, 50);
    frame();
    // Both presses are held at the same time, each under its own touch id.
    EXPECT_EQ(events->pressedPointerCount(), 2);
    input->feedTouch(2, TouchPhase::Ended, 250, 50);
    frame();
    input->feedTouch(1, TouchPhase::Ended, 50, 50);
    frame();
    // Lifting the second finger finishes B's sequence alone; A stays pressed and still gets its
    // click later.
    EXPECT_EQ(take(), (Lines{"A:enter", "A:down", "B:enter", "B:down", "B:up", "B:click", "B:exit",
                             "A:up", "A:click", "A:exit"}));
}

TEST_F(UiFixture, ACancelledTouchReleasesWithoutAClick) {
    Canvas& canvas = createCanvas(engine, "canvas");
    record(imageBox(canvas.gameObject(), "A", 0, 0, 100, 100).gameObject(), "A");
    input->feedTouch(1, TouchPhase::Began, 50, 50);
    frame();
    input->feedTouch(1, TouchPhase::Cancelled, 50, 50);
    frame();
    // The touch ends on A, where a normal release would click. The up still arrives, so a handler
    // can drop its pressed state.
    EXPECT_EQ(take(), (Lines{"A:enter", "A:down", "A:up", "A:exit"}));
}

TEST_F(UiFixture, AMousePointerPressesAndClicks) {
    Canvas& canvas = createCanvas(engine, "canvas");
    auto& r = record(imageBox(canvas.gameObject(), "A", 0, 0, 100, 100).gameObject(), "A");
    input->feedMouseMove(30, 30);
    frame();
    input->feedMouseButton(0, true);
    frame();
    input->feedMouseButton(0, false);
    frame();
    // There is no exit after the release, unlike with a touch, because the mouse still rests on A.
    EXPECT_EQ(take(), (Lines{"A:enter", "A:down", "A:up", "A:click"})) << "a mouse hovers on";
    EXPECT_EQ(r.last.pointerId, UiEvents::kMousePointerId);
}

TEST_F(UiFixture, AHandlerOnAHiddenObjectGetsNothing) {
    Canvas& canvas = createCanvas(engine, "canvas");
    Image& a = imageBox(canvas.gameObject(), "A", 0, 0, 100, 100);
    record(a.gameObject(), "A");
    input->feedTouch(1, TouchPhase::Began, 50, 50);
    frame();
    // Discards the enter and down lines, so the check below sees just what follows the hiding.
    take();
    a.gameObject().setActive(false);  // hidden while pressed
    input->feedTouch(1, TouchPhase::Ended, 50, 50);
    frame();
    EXPECT_EQ(take(), Lines{});
    // No handler hears of the release, yet the pointer must be let go, or it would count as
    // pressed from then on.
    EXPECT_EQ(events->pressedPointerCount(), 0);
}
