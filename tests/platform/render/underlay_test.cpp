// A picture the page shows by itself under the drawing (the browser's camera video): the frame
// leaves it out and says where it goes; a read-back draws it in under the frame, so a photo looks
// as the screen did. Against the real offscreen renderer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "gl_fixture.h"
#include "platform/render/texture.h"

namespace pl::test {
namespace {

// 4 x 2 pixels: red, green, blue, white across; the bottom row darker.
std::shared_ptr<Texture> stripes() {
    auto t = std::make_shared<Texture>(4, 2, 4);
    const std::uint8_t colours[4][3] = {
        {220, 20, 20}, {20, 200, 20}, {20, 20, 220}, {240, 240, 240}};
    Picture& p = t->editPicture();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                p.pixels[(y * 4 + x) * 4 + c] =
                    static_cast<std::uint8_t>(colours[x][c] / (y == 0 ? 1 : 2));
    for (std::size_t i = 3; i < p.pixels.size(); i += 4)
        p.pixels[i] = 255;
    t->markChanged();
    return t;
}

class Underlay : public GlFixture {
  protected:
    // What the page was told, frame by frame: a placement, or nothing (hide).
    std::vector<std::optional<Texture::Placement>> told;

    void listen(Texture& t) {
        t.setShowUnder([this](const Texture::Placement* p) {
            told.push_back(p ? std::optional(*p) : std::nullopt);
        });
    }

    // The frame: the picture behind the scene (the middle half of it across the whole screen), a
    // half-white plane in front, a half-transparent yellow bar over everything.
    void buildScene(const std::shared_ptr<Texture>& picture) {
        Camera& cam = addCamera(Color(0.2f, 0.4f, 0.6f));
        cam.gameObject().setPosition({0, 2, 0});
        cam.gameObject().setEulerAngles({30, 0, 0});
        MeshRenderer& plane = addMesh("plane", makePlane(2, 2), Color(1, 1, 1, 0.5f), {0, 0, 3.5f});
        plane.material().transparent = true;
        plane.material().unlit = true;
        addMesh("box", makeBox({0.5f, 0.5f, 0.5f}), Color(0.9f, 0.5f, 0.1f), {0.8f, 0.3f, 4});
        OverlayQuad q = OverlayQuad::rect(0, 0, kWidth, kHeight, Color::white(), picture);
        q.uvRect = {0.25f, 0, 0.75f, 1};
        overlay.addLayer(0, true).add(q);
        overlay.addLayer(1).add(
            OverlayQuad::rect(0, kHeight / 3.0f, kWidth, 30, Color(1, 1, 0, 0.5f)));
    }

    Picture frame() { return renderer->readPixels(0, 0, kWidth, kHeight, PixelFormat::RGB); }
};

// The largest difference of any channel of any pixel.
int largestDifference(const Picture& a, const Picture& b) {
    EXPECT_EQ(a.pixels.size(), b.pixels.size());
    int most = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        most = std::max(most, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return most;
}

TEST_F(Underlay, PagePictureIsPlacedWholeAndAReadBackLooksAsIfDrawn) {
    auto picture = stripes();
    buildScene(picture);
    draw();
    const Picture drawn = frame();

    listen(*picture);
    draw();  // the last frame drew the picture: this one clears again for the page
    ASSERT_EQ(told.size(), 1u);
    ASSERT_TRUE(told[0]);
    // The middle half spans the screen, so the whole picture reaches half a screen past each side.
    const Texture::Placement& p = *told[0];
    EXPECT_FLOAT_EQ(p.topLeftX, -kWidth / 2.0f);
    EXPECT_FLOAT_EQ(p.topLeftY, 0);
    EXPECT_FLOAT_EQ(p.topRightX, kWidth * 1.5f);
    EXPECT_FLOAT_EQ(p.topRightY, 0);
    EXPECT_FLOAT_EQ(p.bottomLeftX, -kWidth / 2.0f);
    EXPECT_FLOAT_EQ(p.bottomLeftY, kHeight);
    EXPECT_LE(largestDifference(frame(), drawn), 2) << "read back with the picture under it";

    draw();  // the frame guessed right this time
    EXPECT_LE(largestDifference(frame(), drawn), 2);
    // Reading twice in a frame draws the picture in once.
    EXPECT_LE(largestDifference(frame(), drawn), 2);
    EXPECT_LE(
        largestDifference(renderer->readPixels(0, 0, kWidth, kHeight, PixelFormat::RGB), drawn), 2);
}

TEST_F(Underlay, AFrameWithoutThePictureHidesItAndClearsOpaque) {
    auto picture = stripes();
    listen(*picture);
    buildScene(picture);
    draw();
    ASSERT_EQ(told.size(), 1u);
    overlay = {};  // the picture is gone from the screen
    draw();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[1]) << "the page hides it";
    // The camera's clear colour, not the clear-for-the-page black.
    const Rgb c = at(5, 5);
    EXPECT_NEAR(c.r, 51, 2);
    EXPECT_NEAR(c.g, 102, 2);
    EXPECT_NEAR(c.b, 153, 2);
    draw();
    EXPECT_EQ(told.size(), 2u) << "told once";
}

TEST_F(Underlay, AComingReadAsksThePicturePlacedUnderToKeepItsFrame) {
    auto picture = stripes();
    listen(*picture);
    int kept = 0;
    picture->setKeepStill([&] { ++kept; });
    renderer->prepareFrameRead();
    EXPECT_EQ(kept, 0) << "nothing placed under yet";
    buildScene(picture);
    draw();
    renderer->prepareFrameRead();
    EXPECT_EQ(kept, 1);
    overlay = {};
    draw();
    renderer->prepareFrameRead();
    EXPECT_EQ(kept, 1) << "the page no longer shows it";
}

TEST_F(Underlay, APictureTheFrameMustDrawItselfIsDrawn) {
    struct Case {
        const char* what;
        Color tint;
        bool behind3D;
        bool somethingUnder;
    };
    const Case cases[] = {
        {"tinted", Color(1, 1, 1, 0.6f), true, false},
        {"in front of the scene", Color::white(), false, false},
        {"over something else", Color::white(), true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto picture = stripes();
        told.clear();
        overlay = {};
        OverlayLayer& layer = overlay.addLayer(0, k.behind3D);
        if (k.somethingUnder) layer.add(OverlayQuad::rect(0, 0, 10, 10, Color(0, 0, 1, 1)));
        layer.add(OverlayQuad::rect(0, 0, kWidth, kHeight, k.tint, picture));
        draw();
        const Picture drawn = frame();
        listen(*picture);
        draw();
        for (const auto& t : told)
            EXPECT_FALSE(t) << "never placed under the page";
        EXPECT_LE(largestDifference(frame(), drawn), 2);
        // The picture itself is in the frame: its left stripe shows at the bottom left.
        const Rgb c = at(kWidth / 8, kHeight - 5);
        EXPECT_GT(c.r, c.b);
    }
}

}  // namespace
}  // namespace pl::test
