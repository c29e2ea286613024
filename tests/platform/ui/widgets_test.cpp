/*
 * Drives buttons, sliders and layout components the way a player would: touches go into the input
 * service, frames run, and the tests read back what was called or where rectangles ended up on
 * screen. The button and slider tests share a component that writes each call into a list, so
 * order and arguments are compared as plain text. The layout tests are tables of cases, each
 * building a fresh object, running one frame so the layout can take effect, and comparing screen
 * corners. Set-up must come before the touch or frame that depends on it, since nothing is
 * evaluated until a frame runs.
 */
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/slider.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace pl;
using pl::test::UiFixture;

namespace {

// The target of bindings: records what it was called with.
class Counter : public ComponentOf<Counter> {
    PL_COMPONENT("Counter");

  public:
    // One entry per call, in call order. Tests may also push their own marker here to see where
    // code callbacks fall among the bindings.
    std::vector<std::string> calls;
    void Add(int v) { calls.push_back("Add " + std::to_string(v)); }
    void Ping() { calls.push_back("Ping"); }
    // std::to_string prints a float with six decimals, so 2.5 is recorded as "Level 2.500000".
    // Expected texts must be built the same way.
    void Level(float v) { calls.push_back("Level " + std::to_string(v)); }
    // Bindings name an operation by text, so a method used in one needs an entry here. The table
    // is static because it holds member pointers and no object: one copy serves all instances.
    const OperationTable& operations() const override {
        static const OperationTable t{op("Add", &Counter::Add), op("Ping", &Counter::Ping),
                                      op("Level", &Counter::Level)};
        return t;
    }
};

// Feeds press and release at one point before any frame runs, then runs two frames, so a caller
// can check the outcome as soon as this returns. The same touch id in both calls is what makes
// them one tap.
void tapAt(UiFixture& f, Vec2 p) {
    f.input->feedTouch(5, TouchPhase::Began, p.x, p.y);
    f.input->feedTouch(5, TouchPhase::Ended, p.x, p.y);
    f.frame();
    f.frame();
}

// Aims at the middle of the object as it is laid out now. A failed ASSERT leaves only this helper,
// not the calling test, so the test goes on without a tap having been made.
void tap(UiFixture& f, const GameObject& o) {
    Vec2 c;
    ASSERT_TRUE(UiEvents::screenCentreOf(o, c)) << o.name();
    tapAt(f, c);
}

// Compares two opposite corners, which is enough for an upright rectangle: corner 0 is the lower
// left (want.x, want.y) and corner 2 the upper right (want.z, want.w). Note that z and w are a
// position, not a size. The tolerance absorbs float rounding in the layout sums.
void expectBox(const RectTransform& rt, Vec4 want, const std::string& what) {
    const auto c = rt.screenCorners();
    EXPECT_NEAR(c[0].x, want.x, 1e-3) << what;
    EXPECT_NEAR(c[0].y, want.y, 1e-3) << what;
    EXPECT_NEAR(c[2].x, want.z, 1e-3) << what;
    EXPECT_NEAR(c[2].y, want.w, 1e-3) << what;
}

}  // namespace

TEST_F(UiFixture, AButtonClickCallsItsBindingsWithTheirArgumentsThenItsCallbacks) {
    Canvas& canvas = createCanvas(engine, "canvas");
    GameObject& sceneObj = engine.createObject("sceneObj");
    Counter& counter = sceneObj.addComponent<Counter>();
    Image& image = imageBox(canvas.gameObject(), "HayvanBtn", 10, 10, 100, 40);
    Button& button = image.gameObject().addComponent<Button>();
    // The two bindings cover both ways to name an operation: with the component in front, and
    // bare. The first carries its argument, 51, with it; the second has an empty value because
    // Ping takes none.
    button.onClick.bindings.push_back({sceneObj.ref(), "Counter.Add", Value(48 + 3)});
    button.onClick.bindings.push_back({sceneObj.ref(), "Ping", Value()});
    // Writes to the same list as the bindings, so one comparison proves that code callbacks run
    // after them.
    button.onClick.addListener([&] { counter.calls.push_back("code"); });

    tap(*this, image.gameObject());
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Add 51", "Ping", "code"}));

    counter.calls.clear();
    button.interactable = false;
    tap(*this, image.gameObject());
    EXPECT_TRUE(counter.calls.empty()) << "a button that is not interactable does nothing";

    // Switched back on first, so that only the group above the button can be what blocks the next
    // tap.
    button.interactable = true;
    canvas.gameObject().addComponent<CanvasGroup>().interactable = false;
    tap(*this, image.gameObject());
    EXPECT_TRUE(counter.calls.empty()) << "nor one under a group that is not interactable";
}

TEST_F(UiFixture, ABindingWhoseTargetIsGoneIsLoggedAndSkipped) {
    Canvas& canvas = createCanvas(engine, "canvas");
    GameObject& target = engine.createObject("target");
    Counter& counter = target.addComponent<Counter>();
    Image& image = imageBox(canvas.gameObject(), "btn", 10, 10, 100, 40);
    Button& button = image.gameObject().addComponent<Button>();
    GameObject& doomed = engine.createObject("doomed");
    // The binding that will lose its target stands first, so the test also shows that skipping it
    // does not stop the ones after it.
    button.onClick.bindings.push_back({doomed.ref(), "Counter.Add", Value(1)});
    button.onClick.bindings.push_back({target.ref(), "Counter.Add", Value(2)});
    // Destroyed after the binding was made and before the tap, so the reference is stale by the
    // time the click looks it up.
    engine.destroy(doomed);
    tap(*this, image.gameObject());
    EXPECT_TRUE(logs.has("ui: Button on btn: the binding Counter.Add has no target; skipped"));
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Add 2"}));
}

TEST_F(UiFixture, ACopiedButtonCallsIntoItsOwnCopyAndLeavesCodeCallbacksBehind) {
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& panel = box(canvas.gameObject(), "ParentPanel", 0, 0, 400, 100);
    RectTransform& prefab = box(canvas.gameObject(), "prefButton", 0, 200, 80, 40);
    prefab.gameObject().addComponent<Image>();
    RectTransform& label = box(prefab.gameObject(), "label", 0, 0, 10, 10);
    Counter& originalCounter = label.gameObject().addComponent<Counter>();
    Button& button = prefab.gameObject().addComponent<Button>();
    // The target lies inside the object that gets copied. This is the case where a copy must point
    // at its own label rather than at the original's.
    button.onClick.bindings.push_back({label.gameObject().ref(), "Counter.Add", Value(1)});
    int codeCalls = 0;
    button.onClick.addListener([&] { ++codeCalls; });
    // The original stays hidden from here on, so it cannot take the tap meant for the copy.
    prefab.gameObject().setActive(false);

    GameObject& copy = engine.instantiate(prefab.gameObject(), &panel.gameObject());
    // The copy is made from a hidden object, so it is shown explicitly before it is tapped.
    copy.setActive(true);
    tap(*this, copy);
    Counter* copyCounter = copy.child(0)->getComponent<Counter>();
    ASSERT_NE(copyCounter, nullptr);
    // Read from the copied label: the binding was redirected and kept its argument 1. The
    // original's counter stays empty, and the listener added in code was not copied.
    EXPECT_EQ(copyCounter->calls, (std::vector<std::string>{"Add 1"}));
    EXPECT_TRUE(originalCounter.calls.empty());
    EXPECT_EQ(codeCalls, 0);
}

TEST_F(UiFixture, ASliderFollowsPressAndDragAndReportsChanges) {
    Canvas& canvas = createCanvas(engine, "canvas");
    // The track covers x from 100 to 300, so a touch at x stands for (x - 100) / 200 of the range.
    RectTransform& track = box(canvas.gameObject(), "slider", 100, 100, 200, 20);
    track.gameObject().addComponent<Image>();
    Slider& slider = track.gameObject().addComponent<Slider>();
    RectTransform& fill = box(track.gameObject(), "fill", 0, 0, 0, 0);
    RectTransform& handle = createUiObject(engine, "handle", track.gameObject());
    slider.fillRect = fill.gameObject().ref();
    slider.handleRect = handle.gameObject().ref();
    slider.maxValue = 10;
    GameObject& sink = engine.createObject("sink");
    Counter& counter = sink.addComponent<Counter>();
    Binding b{sink.ref(), "Counter.Level", Value()};
    // Makes the binding hand over the slider's new value in place of its own stored one, which is
    // left empty here.
    b.passEventValue = true;
    slider.onValueChanged.bindings.push_back(b);
    std::vector<float> seen;
    slider.onValueChanged.addListener([&](float v) { seen.push_back(v); });

    // (150 - 100) / 200 = 0.25, and 0.25 of the maximum 10 gives 2.5. The handle's and the fill's
    // anchors take the fraction, not the value, so both read 0.25.
    input->feedTouch(1, TouchPhase::Began, 150, 110);
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    EXPECT_FLOAT_EQ(handle.anchorMin().x, 0.25f);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.25f);
    input->feedTouch(1, TouchPhase::Moved, 250, 300);  // dragged above the track: x still counts
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    // Far past the right end: the fraction would be 4, but it is held at 1, so the value stops at
    // 10.
    input->feedTouch(1, TouchPhase::Moved, 900, 110);
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 10);
    input->feedTouch(1, TouchPhase::Ended, 900, 110);
    frame();
    // Three changes, three reports. The release at the same place changes nothing and so adds
    // none.
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10}));
    EXPECT_EQ(counter.calls.size(), 3u);
    EXPECT_EQ(counter.calls.front(), "Level " + std::to_string(2.5f));

    seen.clear();
    slider.setValue(10);  // unchanged: no report
    slider.setValueWithoutNotify(4);
    EXPECT_TRUE(seen.empty());
    EXPECT_FLOAT_EQ(slider.value(), 4);
    slider.wholeNumbers = true;
    // 6.6 is rounded to 7 before it is stored, and the report carries the rounded value.
    slider.setValue(6.6f);
    EXPECT_EQ(seen, (std::vector<float>{7}));
    // Below the range, so the value is held at the lower end, 0.
    slider.setValue(-3);
    EXPECT_FLOAT_EQ(slider.value(), 0);
}

TEST_F(UiFixture, AspectRatioFitterModes) {
    using Mode = AspectRatioFitter::AspectMode;
    struct Case {
        const char* what;
        Mode mode;
        float ratio;
        Vec2 sizeDelta;
        Vec4 box;  // on screen; the parent spans (0, 0)-(400, 200)
    };
    // The parent's centre is (200, 100) and the boxes are centred on it. Width controls height:
    // 100 / 2 = 50, so y runs from 75 to 125. Fitting ratio 4 into 400 x 200 is limited by the
    // width: 400 x 100. Enveloping with ratio 4 must cover the height instead: 800 x 200, so x
    // runs from -200 to 600.
    const std::vector<Case> cases = {
        {"none", Mode::None, 2, {100, 10}, {150, 95, 250, 105}},
        {"width controls height", Mode::WidthControlsHeight, 2, {100, 10}, {150, 75, 250, 125}},
        {"height controls width", Mode::HeightControlsWidth, 0.5f, {10, 100}, {175, 50, 225, 150}},
        {"fit a square", Mode::FitInParent, 1, {10, 10}, {100, 0, 300, 200}},
        {"fit a wide picture", Mode::FitInParent, 4, {10, 10}, {0, 50, 400, 150}},
        {"envelope with a square", Mode::EnvelopeParent, 1, {10, 10}, {0, -100, 400, 300}},
        {"envelope with a wide picture", Mode::EnvelopeParent, 4, {10, 10}, {-200, 0, 600, 200}},
        {"a zero ratio is taken as 0.001",
         Mode::HeightControlsWidth,
         0,
         {10, 100},
         {199.95f, 50, 200.05f, 150}},
    };
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& parent = box(canvas.gameObject(), "parent", 0, 0, 400, 200);
    for (const Case& c : cases) {
        RectTransform& rt = createUiObject(engine, c.what, parent.gameObject());
        rt.setSizeDelta(c.sizeDelta);
        auto& fitter = rt.gameObject().addComponent<AspectRatioFitter>();
        fitter.aspectMode = c.mode;
        fitter.aspectRatio = c.ratio;
        frame();
        expectBox(rt, c.box, c.what);
        // Hidden once checked, so a finished case takes no part in the frames of later ones.
        rt.gameObject().setActive(false);
    }
}

TEST_F(UiFixture, GridLayoutPlacesShownChildrenInOrder) {
    using C = GridLayoutGroup::Constraint;
    struct Case {
        const char* what;
        C constraint;
        int count;
        TextAnchor align;
        int hidden;  // index of a hidden child, or -1
        // Upper-left corner of each shown child, measured from the grid's upper-left corner
        // (x right, y down).
        std::vector<Vec2> cells;
    };
    // A column starts every 110 (100 + 10) from 5, a row every 70 (50 + 20) from 7. Flexible: 330
    // less 10 of padding leaves 320, and three columns need 3 * 100 + 2 * 10 = 320, an exact fit.
    // Two rows for five children need three columns. Centred: the block is 210 x 190 in a space of
    // 320 x 390, so it starts at 5 + 55 = 60 and 7 + 100 = 107.
    const std::vector<Case> cases = {
        {"two columns with padding and spacing",
         C::FixedColumnCount,
         2,
         TextAnchor::UpperLeft,
         -1,
         {{5, 7}, {115, 7}, {5, 77}, {115, 77}, {5, 147}}},
        {"as many columns as fit",
         C::Flexible,
         0,
         TextAnchor::UpperLeft,
         -1,
         {{5, 7}, {115, 7}, {225, 7}, {5, 77}, {115, 77}}},
        {"a hidden child leaves no gap",
         C::FixedColumnCount,
         3,
         TextAnchor::UpperLeft,
         1,
         {{5, 7}, {115, 7}, {225, 7}, {5, 77}}},
        {"two rows",
         C::FixedRowCount,
         2,
         TextAnchor::UpperLeft,
         -1,
         {{5, 7}, {115, 7}, {225, 7}, {5, 77}, {115, 77}}},
        {"centred block",
         C::FixedColumnCount,
         2,
         TextAnchor::MiddleCenter,
         -1,
         {{60, 107}, {170, 107}, {60, 177}, {170, 177}, {60, 247}}},
    };
    Canvas& canvas = createCanvas(engine, "canvas");
    for (const Case& c : cases) {
        RectTransform& grid = box(canvas.gameObject(), c.what, 0, 0, 330, 400);
        auto& layout = grid.gameObject().addComponent<GridLayoutGroup>();
        layout.cellSize = {100, 50};
        layout.spacing = {10, 20};
        layout.padding.left = 5;
        layout.padding.right = 5;
        layout.padding.top = 7;
        // Differs from the top padding on purpose of the arithmetic: the centred case only comes
        // out at 107 if both are taken into account.
        layout.padding.bottom = 3;
        layout.constraint = c.constraint;
        layout.constraintCount = c.count;
        layout.childAlignment = c.align;
        std::vector<RectTransform*> shown;
        for (int i = 0; i < 5; ++i) {
            RectTransform& child =
                createUiObject(engine, "cell" + std::to_string(i), grid.gameObject());
            child.setPivot({0.5f, 0.5f});
            if (i == c.hidden)
                child.gameObject().setActive(false);
            else
                shown.push_back(&child);
        }
        frame();
        // Stops the test before the loop below could index past the end of the shorter list.
        ASSERT_EQ(shown.size(), c.cells.size()) << c.what;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Vec2 at = c.cells[i];
            // The table measures y downwards from the grid's top, the screen upwards from its
            // bottom. With a grid 400 high at the origin, a cell at y 7 spans 400 - 7 - 50 = 343
            // to 393.
            expectBox(*shown[i], {at.x, 400 - at.y - 50, at.x + 100, 400 - at.y},
                      std::string(c.what) + " cell " + std::to_string(i));
        }
        grid.gameObject().setActive(false);
    }
}
