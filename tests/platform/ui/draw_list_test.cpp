/*
 * Checks the path from a canvas tree to what gets drawn: buildUiDrawList flattens the canvases
 * into items in drawing order, and the overlay calls produce the layers of an OverlayFrame.
 * Expectations are in screen pixels with y pointing up, so canvas scale, rotation and inherited
 * alpha must already be worked into the items. The UTF-8 decoder is tested here as well, on
 * Turkish text and on malformed bytes. Most tests build their scene in the fixture's engine, while
 * the best-fit test hands a self-made item straight to the overlay step.
 */
#include "platform/ui/draw_list.h"

#include "platform/ui/internal/utf8.h"
#include "platform/ui/ui_overlay.h"
#include "tests/platform/ui/ui_fixture.h"

using namespace pl;
using pl::test::UiFixture;

// Seven widgets are built but four items expected: the inactive image, the image with zero alpha
// and the text without characters must leave nothing in the list.
TEST_F(UiFixture, DrawListFollowsCanvasOrderAndHierarchyWithInheritedAlpha) {
    Canvas& top = createCanvas(engine, "top");
    // This canvas is created first but gets the higher order, so a list built in creation order
    // would fail here.
    top.sortingOrder = 3;
    Canvas& bottom = createCanvas(engine, "bottom");
    RectTransform& panel = box(bottom.gameObject(), "panel", 0, 0, 200, 100);
    panel.gameObject().addComponent<CanvasGroup>().alpha = 0.5f;
    Image& back = panel.gameObject().addComponent<Image>();
    back.color = Color(1, 0, 0, 0.8f);
    auto picture = std::make_shared<Texture>(2, 2);
    Image& icon = imageBox(panel.gameObject(), "icon", 10, 10, 20, 20);
    icon.sprite = picture;
    RawImage& feed =
        box(top.gameObject(), "feed", 0, 0, 400, 300).gameObject().addComponent<RawImage>();
    // The negative height flips the picture vertically; the rectangle has to reach the item as it
    // is, not normalised.
    feed.uvRect = {0, 1, 1, -1};
    Image& hidden = imageBox(bottom.gameObject(), "hidden", 0, 0, 5, 5);
    hidden.gameObject().setActive(false);
    Image& clear = imageBox(bottom.gameObject(), "clear", 0, 0, 5, 5);
    clear.color.a = 0;
    Text& label =
        box(bottom.gameObject(), "label", 50, 50, 100, 40).gameObject().addComponent<Text>();
    label.text = "Balık";
    label.fontSize = 20;
    label.alignment = TextAnchor::MiddleCenter;
    box(bottom.gameObject(), "empty", 0, 0, 10, 10).gameObject().addComponent<Text>();

    const auto items = buildUiDrawList(engine);
    ASSERT_EQ(items.size(), 4u);
    // The bottom canvas first, its tree in order: panel, icon, label; then the top canvas.
    EXPECT_EQ(items[0].kind, UiDrawItem::Kind::Picture);
    EXPECT_EQ(items[0].texture, nullptr);
    // The image's own alpha times the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(items[0].color.a, 0.4f);
    // Corners run lower left, upper left, upper right, lower right, so index 2 is the one
    // diagonally opposite the origin.
    EXPECT_EQ(items[0].corners[2], (Vec2{200, 100}));
    EXPECT_EQ(items[1].texture, picture);
    // The icon inherits the group's 0.5 from its parent, but not the 0.8 that belongs to the
    // parent's image colour.
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    EXPECT_EQ(items[2].kind, UiDrawItem::Kind::Text);
    EXPECT_EQ(items[2].text, "Balık");
    EXPECT_FLOAT_EQ(items[2].fontPixelSize, 20);
    EXPECT_EQ(items[2].alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(items[3].sortingOrder, 3);
    EXPECT_EQ(items[3].uv, (Rect{0, 1, 1, -1}));
    EXPECT_EQ(items[3].corners[1], (Vec2{0, 300}));
}

TEST_F(UiFixture, DrawListCornersTurnAndScaleWithTheWidget) {
    engine.screen().width = 800;
    engine.screen().height = 600;
    Canvas& canvas = createCanvas(engine, "canvas");
    // Both axes give the same ratio, 800 / 400 = 600 / 300 = 2, so the match factor cannot
    // influence the result.
    canvas.scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {400, 300};
    RectTransform& knob = createUiObject(engine, "knob", canvas.gameObject());
    knob.setSizeDelta({20, 10});
    knob.gameObject().setLocalEulerAngles({0, 0, 90});
    Text& t = knob.gameObject().addComponent<Text>();
    t.text = "Şahin";
    t.fontSize = 12;
    t.bestFit = true;
    const auto items = buildUiDrawList(engine);
    ASSERT_EQ(items.size(), 1u);
    // 2 pixels per unit: the 40 x 20 pixel box, a quarter turn about the screen's centre.
    EXPECT_NEAR(items[0].corners[0].x, 410, 1e-3);
    EXPECT_NEAR(items[0].corners[0].y, 280, 1e-3);
    // Before the turn this corner lies (20, 10) pixels from the centre (400, 300). A quarter turn
    // maps (x, y) to (-y, x), giving (-10, 20) and so (390, 320).
    EXPECT_NEAR(items[0].corners[2].x, 390, 1e-3);
    EXPECT_NEAR(items[0].corners[2].y, 320, 1e-3);
    EXPECT_FLOAT_EQ(items[0].fontPixelSize, 24);
    // The test sets neither limit, so these are the defaults of 10 and 40 units, scaled by 2 like
    // the font size.
    EXPECT_FLOAT_EQ(items[0].bestFitMinPixelSize, 20);
    EXPECT_FLOAT_EQ(items[0].bestFitMaxPixelSize, 80);
}

TEST(Utf8, DecodesTurkishLettersAndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("Balık İnek Şahin çğöü"), std::u32string(U"Balık İnek Şahin çğöü"));
    EXPECT_EQ(decodeUtf8("a\xC4"), (std::u32string{U'a', kReplacementCharacter}));  // cut short
    EXPECT_EQ(decodeUtf8("\xC0\xAF"),  // an overlong "/"
              (std::u32string{kReplacementCharacter, kReplacementCharacter}));
    // Each of the three bytes is replaced on its own, and decoding resumes at the x. That letter
    // is no hex digit, so it also ends the escape before it.
    EXPECT_EQ(decodeUtf8("\xED\xA0\x80x"),  // a surrogate
              (std::u32string{kReplacementCharacter, kReplacementCharacter, kReplacementCharacter,
                              U'x'}));
    EXPECT_EQ(decodeUtf8("\xF0\x9F\x90\x9F"), std::u32string(U"\U0001F41F"));
    // The last three bytes properly encode U+FFFD itself, so validity cannot be judged by finding
    // a replacement character in the decoded text.
    EXPECT_TRUE(isValidUtf8("Açılış \xEF\xBF\xBD"));
    EXPECT_FALSE(isValidUtf8("\x80"));
    // A lead byte of F5 would start a code point above U+10FFFF; the good characters before it do
    // not rescue the string.
    EXPECT_FALSE(isValidUtf8("ok\xF5\x80\x80\x80"));
}

TEST_F(UiFixture, BackgroundCanvasesDrawFirstAndBecomeTheirOwnOverlayLayers) {
    Canvas& ui = createCanvas(engine, "ui");
    Canvas& feed = createCanvas(engine, "feed");
    feed.drawBehind3D = true;
    feed.sortingOrder = 50;  // still below every canvas drawn over the 3D view
    ui.sortingOrder = 2;
    Image& button = imageBox(ui.gameObject(), "button", 10, 20, 30, 40);
    button.color = Color(0, 1, 0, 1);
    Text& caption =
        box(ui.gameObject(), "caption", 100, 100, 80, 20).gameObject().addComponent<Text>();
    caption.text = "Oyna";
    caption.alignment = TextAnchor::LowerRight;
    caption.fontSize = 16;
    RawImage& picture =
        box(feed.gameObject(), "picture", 0, 0, 400, 300).gameObject().addComponent<RawImage>();
    picture.uvRect = {0.25f, 0, 0.5f, 1};

    // The first point misses the button and falls through to the background canvas. The second
    // lies inside both widgets, and the button wins although its canvas has order 2 against 50.
    EXPECT_EQ(UiEvents::raycast(engine, {5, 5})->name(), "picture");
    EXPECT_EQ(UiEvents::raycast(engine, {15, 25})->name(), "button");

    OverlayFrame frame;
    fillUiOverlay(engine, frame);
    ASSERT_EQ(frame.layers.size(), 2u);
    const OverlayLayer& back = frame.layers[0];
    EXPECT_TRUE(back.behind3D);
    EXPECT_EQ(back.sortOrder, 50);
    ASSERT_EQ(back.items.size(), 1u);
    // The widget stores x, y, width and height, the quad minimum and maximum: 0.25 + 0.5 = 0.75.
    EXPECT_EQ(back.items[0].quad.uvRect, (Vec4{0.25f, 0, 0.75f, 1}));

    const OverlayLayer& front = frame.layers[1];
    EXPECT_FALSE(front.behind3D);
    EXPECT_EQ(front.sortOrder, 2);
    ASSERT_EQ(front.items.size(), 2u);
    // Overlay corners run lower left, lower right, upper right, upper left. Compared with the draw
    // list, indices 1 and 3 are swapped.
    const OverlayQuad& q = front.items[0].quad;
    EXPECT_EQ(q.corners[0], (Vec2{10, 20}));
    EXPECT_EQ(q.corners[1], (Vec2{40, 20}));
    EXPECT_EQ(q.corners[2], (Vec2{40, 60}));
    EXPECT_EQ(q.corners[3], (Vec2{10, 60}));
    EXPECT_EQ(q.color, Color(0, 1, 0, 1));
    ASSERT_EQ(front.items[1].kind, OverlayItem::Kind::Text);
    const OverlayText& t = front.items[1].text;
    EXPECT_EQ(t.text, "Oyna");
    EXPECT_EQ((Vec4{t.x, t.y, t.width, t.height}), (Vec4{100, 100, 80, 20}));
    EXPECT_FLOAT_EQ(t.fontSize, 16);
    EXPECT_EQ(t.horizontal, TextAlign::End);
    // Vertical End means the lower edge, although y grows upwards.
    EXPECT_EQ(t.vertical, TextAlign::End);
}

TEST(UiOverlay, BestFitTextsTakeTheLargestSizeThatFitsTheirBox) {
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::Text;
    item.corners = {Vec2{0, 0}, Vec2{0, 60}, Vec2{400, 60}, Vec2{400, 0}};
    item.bestFit = true;
    item.bestFitMinPixelSize = 10;
    item.bestFitMaxPixelSize = 40;
    struct Case {
        std::string text;
        float size;
    };
    // Each character is taken to be 0.55 of the font size wide. Two characters at 40 need 44 of
    // the 400 pixels, so the maximum stands; 40 characters allow 400 / 22 = 18.18; 200 would need
    // 3.64, which is raised to 10.
    const std::vector<Case> cases = {
        {"ab", 40},                                  // limited by the largest size
        {std::string(40, 'x'), 400 / (0.55f * 40)},  // limited by the width
        {std::string(200, 'x'), 10},                 // never below the smallest size
    };
    for (const Case& c : cases) {
        item.text = c.text;
        OverlayFrame frame;
        appendUiOverlay({item}, frame);
        ASSERT_EQ(frame.layers.size(), 1u);
        EXPECT_NEAR(frame.layers[0].items[0].text.fontSize, c.size, 1e-3) << c.text.size();
    }
}
