// The real user interface through the real renderer: canvases behind and over the 3D view.

#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_objects.h"
#include "platform/ui/ui_overlay.h"

namespace pl::test {
namespace {

class UiScreenshot : public GlFixture {
  protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        renderer->setOverlaySource(fillUiOverlay);
    }

    // A widget stretched over the canvas between anchors `min` and `max`.
    RectTransform& widget(const char* name, GameObject& canvas, Vec2 min, Vec2 max) {
        RectTransform& r = createUiObject(engine, name, canvas);
        r.setAnchors(min, max);
        r.setOffsetMin({0, 0});
        r.setOffsetMax({0, 0});
        return r;
    }
};

// A feed picture: top half green, bottom half red (rows run top down).
std::shared_ptr<Texture> feedPicture() {
    auto t = std::make_shared<Texture>(16, 16, 3);
    Picture& p = t->editPicture();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(y) * 16 + x) * 3];
            px[0] = y < 8 ? 0 : 220;
            px[1] = y < 8 ? 220 : 0;
            px[2] = 0;
        }
    t->markChanged();
    return t;
}

TEST_F(UiScreenshot, FeedCanvasDrawsBehindTheSceneAndUpright) {
    addCamera();
    Canvas& back = createCanvas(engine, "feed canvas");
    back.drawBehind3D = true;
    RectTransform& feed = widget("feed", back.gameObject(), {0, 0}, {1, 1});
    feed.gameObject().addComponent<RawImage>().texture = feedPicture();
    addMesh("box", makeBox({0.5f, 0.5f, 0.5f}), Color(0.1f, 0.1f, 0.9f), {0, 0, 5});
    draw();
    const Rgb top = at(5, kHeight - 5), bottom = at(5, 5), centre = at(kWidth / 2, kHeight / 2);
    EXPECT_GT(top.g, 150) << "the picture's top row at the top of the screen";
    EXPECT_GT(bottom.r, 150);
    EXPECT_GT(centre.b, 100) << "the 3D box over the feed";

    // A half turn about the view axis (the feed's rotation fix) turns the picture over.
    feed.gameObject().setLocalEulerAngles({0, 0, 180});
    draw();
    EXPECT_GT(at(5, kHeight - 5).r, 150);
    EXPECT_GT(at(5, 5).g, 150);
}

// A picture only the GPU needs keeps no CPU copy once drawn, and draws the same on every later
// frame; an ordinary one (edited in place, like the camera feed) keeps its pixels.
TEST_F(UiScreenshot, GpuOnlyPicturesDropTheirPixelsOnceUploaded) {
    addCamera();
    Canvas& canvas = createCanvas(engine, "canvas");
    struct Case {
        bool gpuOnly;
        bool pixelsAfter;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        RectTransform& r = widget("picture", canvas.gameObject(), {0, 0}, {1, 1});
        std::shared_ptr<Texture> t = feedPicture();
        t->setGpuOnly(c.gpuOnly);
        r.gameObject().addComponent<RawImage>().texture = t;
        ASSERT_TRUE(t->hasPixels());
        for (int frame = 0; frame < 3; ++frame) {
            draw();
            EXPECT_GT(at(5, kHeight - 5).g, 150) << "frame " << frame << ", gpuOnly " << c.gpuOnly;
            EXPECT_GT(at(5, 5).r, 150) << "frame " << frame << ", gpuOnly " << c.gpuOnly;
        }
        EXPECT_EQ(t->hasPixels(), c.pixelsAfter) << "gpuOnly " << c.gpuOnly;
        EXPECT_EQ(t->width(), 16) << "the size stays";
        r.gameObject().setActive(false);
    }
}

// A picture given by its maker takes no memory until it is first drawn; then it draws as made,
// and a picture set before it was ever drawn means the maker never runs.
TEST_F(UiScreenshot, AMadePictureIsDrawnWhenFirstNeeded) {
    addCamera();
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& r = widget("picture", canvas.gameObject(), {0, 0}, {1, 1});
    int made = 0;
    auto t = std::make_shared<Texture>();
    t->setPictureMaker(16, 16, 3, [&made] {
        ++made;
        return feedPicture()->picture();
    });
    EXPECT_EQ(t->width(), 16) << "the size is known before";
    EXPECT_FALSE(t->hasPixels());
    EXPECT_EQ(made, 0);
    RawImage& image = r.gameObject().addComponent<RawImage>();
    image.texture = t;
    draw();
    EXPECT_EQ(made, 1);
    EXPECT_GT(at(5, kHeight - 5).g, 150);
    EXPECT_GT(at(5, 5).r, 150);
    draw();
    EXPECT_EQ(made, 1) << "made once";

    auto replaced = std::make_shared<Texture>();
    replaced->setPictureMaker(16, 16, 3, [&made] {
        ++made;
        return Picture{};
    });
    replaced->setPicture(feedPicture()->picture());
    image.texture = replaced;
    draw();
    EXPECT_EQ(made, 1) << "a picture set first leaves the maker unused";
    EXPECT_GT(at(5, 5).r, 150);
}

// When a renderer starts afresh (the browser's GPU context lost and restored), a GPU-only
// picture whose pixels were dropped is made again instead of drawing nothing: by its remake,
// or by the maker that first drew it.
TEST_F(UiScreenshot, ADroppedPictureIsMadeAgainForAFreshRenderer) {
    addCamera();
    Canvas& canvas = createCanvas(engine, "canvas");
    RectTransform& r = widget("picture", canvas.gameObject(), {0, 0}, {1, 1});
    RawImage& image = r.gameObject().addComponent<RawImage>();
    int made = 0;
    auto again = [&made] {
        ++made;
        return feedPicture()->picture();
    };
    auto remade = std::make_shared<Texture>();
    remade->setGpuOnly(true);
    remade->setPicture(feedPicture()->picture());
    remade->setRemake(again);
    auto byMaker = std::make_shared<Texture>();
    byMaker->setGpuOnly(true);
    byMaker->setPictureMaker(16, 16, 3, again);
    for (const auto& [t, first] : {std::pair{remade, 0}, std::pair{byMaker, 1}}) {
        made = 0;
        image.texture = t;
        draw();
        EXPECT_EQ(made, first);
        EXPECT_FALSE(t->hasPixels()) << "dropped once held";
        makeRenderer({});
        renderer->setOverlaySource(fillUiOverlay);
        draw();
        EXPECT_EQ(made, first + 1) << "made again for the new renderer";
        EXPECT_GT(at(5, kHeight - 5).g, 150);
        EXPECT_GT(at(5, 5).r, 150);
        EXPECT_FALSE(t->hasPixels()) << "and dropped again";
        draw();
        EXPECT_EQ(made, first + 1);
    }
}

TEST_F(UiScreenshot, HiddenControlIsAbsentFromTheFrame) {
    addCamera();
    Canvas& ui = createCanvas(engine, "controls");
    RectTransform& button = widget("photo", ui.gameObject(), {0.25f, 0.25f}, {0.75f, 0.5f});
    button.gameObject().addComponent<Image>().color = Color(1, 0.8f, 0, 1);
    const int x = kWidth / 2, y = kHeight * 3 / 8;
    draw();
    EXPECT_GT(at(x, y).r, 200);
    button.gameObject().setActive(false);
    draw();
    EXPECT_EQ(at(x, y).r, 0);
}

TEST_F(UiScreenshot, TextWidgetDrawsGlyphs) {
    addCamera();
    Canvas& ui = createCanvas(engine, "labels");
    RectTransform& label = widget("score", ui.gameObject(), {0, 0.5f}, {1, 1});
    Text& text = label.gameObject().addComponent<Text>();
    text.text = "Şimdi: 250";
    text.fontSize = 24;
    text.color = Color::white();
    draw();
    const Picture p = renderer->readPixels(0, kHeight / 2, kWidth, kHeight / 2, PixelFormat::RGB);
    int lit = 0;
    for (std::size_t i = 0; i < p.pixels.size(); i += 3)
        lit += p.pixels[i] > 128;
    EXPECT_GT(lit, 40);
    const Picture lower = renderer->readPixels(0, 0, kWidth, kHeight / 2 - 1, PixelFormat::RGB);
    for (std::uint8_t v : lower.pixels)
        ASSERT_EQ(v, 0) << "nothing outside the label's half";
}

}  // namespace
}  // namespace pl::test
