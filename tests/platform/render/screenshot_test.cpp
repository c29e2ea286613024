// Screenshot tests against the real offscreen renderer: pixels are read back and checked for
// what must be where, never against golden images.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <optional>

#include "gl_fixture.h"
#include "platform/render/light.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"

namespace pl::test {
namespace {

// Each channel must match within the tolerance on its own, so {200, 30, 30} accepts red from 188
// to 212. Errors in different channels do not add up.
bool near(Rgb c, Rgb want, int tolerance = 12) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

// A plain sum from 0 to 765, for tests that care how light a pixel is and not about its hue.
int brightness(Rgb c) {
    return c.r + c.g + c.b;
}

// An opaque picture of one colour, four bytes per pixel. Pixels are written in place, so
// markChanged() has to follow the writes.
std::shared_ptr<Texture> solidTexture(int w, int h, std::uint8_t r, std::uint8_t g,
                                      std::uint8_t b) {
    auto t = std::make_shared<Texture>(w, h, 4);
    Picture& p = t->editPicture();
    for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
        p.pixels[i] = r;
        p.pixels[i + 1] = g;
        p.pixels[i + 2] = b;
        p.pixels[i + 3] = 255;
    }
    t->markChanged();
    return t;
}

using Screenshot = GlFixture;

TEST_F(Screenshot, BackgroundPictureShowsWhereItIsDrawnAndBehindTheScene) {
    addCamera();
    // The feed covers the lower half of the screen on the canvas behind the 3D view.
    overlay.addLayer(0, true).add(OverlayQuad::rect(0, 0, kWidth, kHeight / 2.0f, Color::white(),
                                                    solidTexture(8, 8, 200, 30, 30)));
    // A box straight ahead, in front of the background.
    addMesh("box", makeBox({1, 1, 1}), Color(0.1f, 0.2f, 0.9f), {0, 0, 5});
    draw();
    EXPECT_TRUE(near(at(10, 20), {200, 30, 30})) << "feed in the lower half";
    EXPECT_TRUE(near(at(10, kHeight - 20), {0, 0, 0})) << "clear colour above it";
    // Two pixels below the middle row is still inside the feed's half, so blue here shows the box
    // was drawn over it; above the middle there would be only the clear colour to hide.
    const Rgb centre = at(kWidth / 2, kHeight / 2 - 2);
    EXPECT_GT(centre.b, centre.r) << "the box hides the feed behind it";
}

TEST_F(Screenshot, PictureAlphaShowsWhatIsBehind) {
    addCamera();
    overlay.addLayer(0, true).add(OverlayQuad::rect(0, 0, kWidth, kHeight, Color(0, 0, 1, 1)));
    auto holes = solidTexture(2, 1, 255, 0, 0);
    // Four bytes per pixel put the second pixel's alpha at 4 + 3 = 7. Its colour stays red, so any
    // red on the right side would mean the alpha was ignored.
    holes->editPicture().pixels[7] = 0;  // the right pixel is see-through
    holes->markChanged();
    OverlayQuad q = OverlayQuad::rect(0, 0, kWidth, kHeight, Color::white(), holes);
    q.uvRect = {0.25f, 0, 0.75f, 1};  // no filtering across the middle at the sampled points
    overlay.addLayer(1).add(q);
    draw();
    EXPECT_TRUE(near(at(5, kHeight / 2), {255, 0, 0}));
    EXPECT_TRUE(near(at(kWidth - 5, kHeight / 2), {0, 0, 255}));
}

TEST_F(Screenshot, OverlayCanvasDrawsOverTheScene) {
    addCamera();
    addMesh("box", makeBox({2, 2, 2}), Color(0.1f, 0.8f, 0.1f), {0, 0, 5});
    // The square covers x 55 to 65 and y 115 to 125. The second sample, at x = 75, is outside it
    // but still on the box.
    overlay.addLayer(5).add(
        OverlayQuad::rect(kWidth / 2.0f - 5, kHeight / 2.0f - 5, 10, 10, Color(1, 1, 0, 1)));
    draw();
    EXPECT_TRUE(near(at(kWidth / 2, kHeight / 2), {255, 255, 0}));
    EXPECT_GT(at(kWidth / 2 + 15, kHeight / 2).g, 60) << "box around the overlay square";
}

TEST_F(Screenshot, BoxAppearsAtItsProjectedPlace) {
    Camera& cam = addCamera();
    // The camera is raised, pitched and turned, and the box is off centre, so a wrong sign or axis
    // in either the projection or the drawing moves the two apart.
    cam.gameObject().setPosition({0, 1.5f, 0});
    cam.gameObject().setEulerAngles({15, 20, 0});
    const Vec3 where{2.2f, 0.5f, 7};
    addMesh("box", makeBox({0.6f, 0.6f, 0.6f}), Color(0.9f, 0.1f, 0.1f), where);
    draw();
    // The point comes back in the same bottom-left pixel coordinates that at() takes; a positive z
    // means it is in front of the camera.
    const Vec3 s = cam.worldToScreenPoint(where);
    ASSERT_GT(s.z, 0);
    const Rgb hit = at(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(hit.r, 80);
    EXPECT_GT(hit.r, hit.g * 2);
    // Mirrored across the screen's centre there is nothing.
    EXPECT_TRUE(
        near(at(kWidth - static_cast<int>(s.x), kHeight - static_cast<int>(s.y)), {0, 0, 0}));
}

TEST_F(Screenshot, DisabledRendererAndHiddenObjectDrawNothing) {
    addCamera();
    MeshRenderer& a = addMesh("a", makeBox({1, 1, 1}), Color::white(), {-1, 0, 5});
    MeshRenderer& b = addMesh("b", makeBox({1, 1, 1}), Color::white(), {1, 0, 5});
    // Both places are worked out from world positions, so they stay usable after the objects stop
    // being drawn.
    const Vec3 pa = Camera::main(engine)->worldToScreenPoint({-1, 0, 5});
    const Vec3 pb = Camera::main(engine)->worldToScreenPoint({1, 0, 5});
    draw();
    // Both boxes must be seen first, or the zero checks below would pass on a screen that never
    // showed them.
    ASSERT_GT(brightness(at(int(pa.x), int(pa.y))), 150);
    ASSERT_GT(brightness(at(int(pb.x), int(pb.y))), 150);
    a.setEnabled(false);
    b.gameObject().setActive(false);
    draw();
    EXPECT_EQ(brightness(at(int(pa.x), int(pa.y))), 0);
    EXPECT_EQ(brightness(at(int(pb.x), int(pb.y))), 0);
}

// The edits pile up on one box: it stays moved, then green, then unlit. Each step draws again, so
// state kept from an earlier frame would show up as the old place or colour.
TEST_F(Screenshot, MovedRecolouredAndEditedObjectsAreRedrawnAsTheyAreNow) {
    Camera& cam = addCamera();
    MeshRenderer& box = addMesh("box", makeBox({1, 1, 1}), Color(1, 0, 0), {-1, 0, 5});
    const Vec3 a = cam.worldToScreenPoint({-1, 0, 5}), b = cam.worldToScreenPoint({1, 0, 5});
    draw();
    ASSERT_GT(at(int(a.x), int(a.y)).r, 100);
    box.gameObject().setPosition({1, 0, 5});
    draw();
    EXPECT_EQ(brightness(at(int(a.x), int(a.y))), 0) << "gone from the old place";
    EXPECT_GT(at(int(b.x), int(b.y)).r, 100);
    box.material().setColor(Color(0, 1, 0));
    draw();
    EXPECT_GT(at(int(b.x), int(b.y)).g, 100);
    EXPECT_LT(at(int(b.x), int(b.y)).r, 40);
    box.material().unlit = true;  // a plain field, no setter
    draw();
    // Without lighting the material's colour should arrive unchanged, so the tolerance drops to 3.
    EXPECT_TRUE(near(at(int(b.x), int(b.y)), {0, 255, 0}, 3));
    // Vertex colour multiplies material colour channel by channel: (0, 0, 1) times (0, 1, 0) is
    // black.
    for (Color& c : box.mesh->colors)
        c = Color(0, 0, 1);
    // Vertex colours are edited directly in the mesh, so the change has to be announced before
    // drawing.
    box.mesh->markChanged();
    draw();
    EXPECT_TRUE(near(at(int(b.x), int(b.y)), {0, 0, 0}, 3)) << "blue vertices times green";
}

TEST_F(Screenshot, TextRendersInsideItsBoxOnly) {
    addCamera();
    OverlayText t;
    t.text = "Puan ğĞıİş ŞçÇö ÖüÜ";
    t.x = 10;
    t.y = 100;
    t.width = 100;
    t.height = 60;
    t.fontSize = 16;
    t.color = Color::white();
    overlay.addLayer(0).add(t);
    draw();
    const Picture p = renderer->readPixels(0, 0, kWidth, kHeight, PixelFormat::RGB);
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The picture's rows run top down while y counts from the bottom, so y = 0 reads row
            // 239.
            const std::uint8_t* px =
                &p.pixels[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 3];
            // White text on black needs only the red channel; faint edge pixels under 100 are not
            // counted on either side.
            if (px[0] < 100) continue;
            // The box is x 10 to 110 and y 100 to 160, widened by 2 pixels for glyph edges that
            // reach slightly past it.
            const bool in = x >= 8 && x < 112 && y >= 98 && y < 162;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 100) << "glyph pixels in the box";
    EXPECT_EQ(outside, 0);
}

TEST_F(Screenshot, TranslucentPlaneBlendsWithWhatIsBehind) {
    Camera& cam = addCamera();
    cam.gameObject().setPosition({0, 2, 0});
    cam.gameObject().setEulerAngles({30, 0, 0});
    overlay.addLayer(0, true).add(OverlayQuad::rect(0, 0, kWidth, kHeight, Color(0, 0, 1, 1)));
    // Half-opaque white over blue gives red 0.5 * 255, about 128, while blue stays 255 because
    // both layers are full in it.
    MeshRenderer& plane = addMesh("plane", makePlane(3, 3), Color(1, 1, 1, 0.5f), {0, 0, 3.5f});
    plane.material().transparent = true;
    // Lighting would change the white and upset the blend arithmetic.
    plane.material().unlit = true;
    draw();
    const Vec3 s = cam.worldToScreenPoint({0, 0, 3.5f});
    const Rgb c = at(int(s.x), int(s.y));
    EXPECT_NEAR(c.r, 128, 12) << "half white";
    EXPECT_NEAR(c.b, 255, 12) << "over the blue feed";
}

TEST_F(Screenshot, PointLightFlashBrightensTheFloor) {
    Camera& cam = addCamera();
    cam.gameObject().setPosition({0, 2, 0});
    cam.gameObject().setEulerAngles({35, 0, 0});
    addMesh("floor", makePlane(8, 8, Color::white(), 16), Color(0.5f, 0.5f, 0.5f), {0, 0, 3});
    GameObject& lo = engine.createObject("flash");
    lo.setPosition({0, 0.5f, 3});
    Light& light = lo.addComponent<Light>();
    // The light exists from the start with no strength, so the two frames differ only in its
    // intensity.
    light.intensity = 0;
    light.range = 3;
    const Vec3 s = cam.worldToScreenPoint({0, 0, 3});
    draw();
    const int dark = brightness(at(int(s.x), int(s.y)));
    // A plain field is changed between draws, so the renderer has to read lights afresh for the
    // second frame.
    light.intensity = 8;
    draw();
    const int lit = brightness(at(int(s.x), int(s.y)));
    EXPECT_GT(lit, dark + 150);
}

TEST_F(Screenshot, ContactShadowDarkensTheFloorUnderAnObject) {
    Camera& cam = addCamera();
    cam.gameObject().setPosition({0, 3, 0});
    cam.gameObject().setEulerAngles({45, 0, 0});
    addMesh("floor", makePlane(10, 10), Color(0.8f, 0.8f, 0.8f), {0, 0, 3});
    // A ball resting on the floor; the floor right beside it is in its soft shadow.
    MeshRenderer& ball = addMesh("ball", makeSphere(0.5f), Color(0.9f, 0.3f, 0.1f), {0, 0.5f, 3});
    // The ball's radius is 0.5, so x = 0.56 is floor just 0.06 past its widest point. The same
    // pixel is read in both frames.
    const Vec3 beside = cam.worldToScreenPoint({0.56f, 0, 3});
    draw();
    const int plain = brightness(at(int(beside.x), int(beside.y)));
    // Only this flag changes between the two frames, so any darkening comes from the contact
    // shadow.
    ball.castsContactShadow = true;
    draw();
    const int shaded = brightness(at(int(beside.x), int(beside.y)));
    EXPECT_LT(shaded, plain - 20);
    EXPECT_GT(shaded, 0) << "soft, not black";
}

TEST_F(Screenshot, OffscreenCameraRendersIntoItsTargetWithAlpha) {
    addCamera(Color(1, 0, 0, 1));
    GameObject& o = engine.createObject("capture");
    Camera& cam = o.addComponent<Camera>();
    // Clearing to zero alpha lets the corner prove that empty areas stay transparent in the
    // target.
    cam.background = Color(0, 0, 0, 0);
    cam.targetTexture = std::make_shared<RenderTarget>(64, 32, true);
    addMesh("box", makeBox({1, 1, 1}), Color(0.2f, 0.9f, 0.2f), {0, 0, 4});
    const Picture p = renderer->renderCameraToTarget(cam);
    ASSERT_EQ(p.width, 64);
    ASSERT_EQ(p.height, 32);
    ASSERT_EQ(p.channels, 4);
    EXPECT_EQ(p.pixels[3], 0) << "corner transparent";
    // Row 16, column 32 of a 64-wide picture: (16 * 64 + 32) * 4 = 4224, with green at 4225 and
    // alpha at 4227.
    const std::size_t centre = (16u * 64u + 32u) * 4u;
    EXPECT_EQ(p.pixels[centre + 3], 255);
    EXPECT_GT(p.pixels[centre + 1], p.pixels[centre]);
    // The screen frame does not show the off-screen camera's view over the main camera's.
    draw();
    EXPECT_TRUE(near(at(2, 2), {255, 0, 0}));
}

TEST_F(Screenshot, TallRgbPictureArrivesWholeAndInOrder) {
    // RGB pictures go up in bands of rows: 240 rows, a colour every 80, and a picture that
    // changes afterwards (same size) goes up again.
    auto t = std::make_shared<Texture>(Picture{});
    auto fill = [&](std::array<Rgb, 3> bands) {
        Picture p;
        // Three RGB pixels make 9 bytes a row, which is not a multiple of GL's default four-byte
        // row alignment. An upload that assumed padding would skew the rows and mix the bands.
        p.width = 3;
        p.height = kHeight;
        p.channels = 3;
        p.pixels.resize(static_cast<std::size_t>(p.width) * p.height * 3);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                // Each band is 240 / 3 = 80 rows, so rows 0 to 79 take the first colour, 80 to 159
                // the second and 160 to 239 the third.
                const Rgb c = bands[static_cast<std::size_t>(y / (kHeight / 3))];
                std::uint8_t* px = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 3];
                px[0] = static_cast<std::uint8_t>(c.r);
                px[1] = static_cast<std::uint8_t>(c.g);
                px[2] = static_cast<std::uint8_t>(c.b);
            }
        // The whole picture is replaced inside the same Texture, so the quad that holds it shows
        // the new one without being added again.
        t->setPicture(std::move(p));
    };
    fill({Rgb{250, 0, 0}, Rgb{0, 250, 0}, Rgb{0, 0, 250}});
    overlay.addLayer(0).add(OverlayQuad::rect(0, 0, kWidth, kHeight, Color::white(), t));
    draw();
    // Rows run top down: the first band is at the top of the screen.
    EXPECT_TRUE(near(at(1, kHeight - 10), {250, 0, 0}));
    EXPECT_TRUE(near(at(1, kHeight / 2), {0, 250, 0}));
    EXPECT_TRUE(near(at(1, 10), {0, 0, 250}));
    // All three bands change colour, so a band left over from the first upload would be seen.
    fill({Rgb{0, 0, 250}, Rgb{250, 250, 0}, Rgb{250, 0, 0}});
    draw();
    EXPECT_TRUE(near(at(1, kHeight - 10), {0, 0, 250}));
    EXPECT_TRUE(near(at(1, kHeight / 2), {250, 250, 0}));
    EXPECT_TRUE(near(at(1, 10), {250, 0, 0}));
}

TEST_F(Screenshot, BottomUpFrameIsTheCaptureWithItsRowsReversed) {
    addCamera();
    // A band at one edge only makes the frame differ from its mirror image, so a missing flip
    // cannot pass.
    overlay.addLayer(0).add(OverlayQuad::rect(0, 0, kWidth, 10, Color(1, 0, 0, 1)));
    draw();
    const Picture up = renderer->readFrameBottomUp();
    const Picture capture = renderer->readPixels(0, 0, kWidth, kHeight, PixelFormat::RGBA);
    ASSERT_EQ(up.width, kWidth);
    ASSERT_EQ(up.height, kHeight);
    ASSERT_EQ(up.channels, 4);
    EXPECT_EQ(up.pixels[0], 255) << "the bottom band is the first row";
    const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
    // Every 37th row is enough to spot a shift: rows 0, 37 and on to 222 are compared with 239,
    // 202 and down to 17.
    for (int y = 0; y < kHeight; y += 37)
        EXPECT_EQ(std::memcmp(&up.pixels[y * row], &capture.pixels[(kHeight - 1 - y) * row], row),
                  0);
}

// Reads that do not wait, taken by drawing frames until they come.
std::optional<Picture> takeByDrawing(PixelRead& read, const std::function<void()>& draw) {
    // Stays empty if the read never finishes, which callers must check.
    std::optional<Picture> got;
    // The read is tried before each draw, so one that is already finished costs no frame. The
    // limit of 1000 turns a stuck read into a failed test instead of a hang.
    for (int frame = 0; frame < 1000 && !(got = read.take()); ++frame)
        draw();
    return got;
}

// Started at the end of one frame, the read gives that frame even when the next ones draw
// something else before the picture is taken; then it is over.
TEST_F(Screenshot, AStartedFrameReadGivesTheFrameItStartedAt) {
    // Replaces the renderer that SetUp made, so this comes before any drawing.
    useReadsWithoutWaiting();
    addCamera();
    overlay.addLayer(0).add(OverlayQuad::rect(0, 0, kWidth, 10, Color(1, 0, 0, 1)));
    draw();
    // Taken from the same frame just before the started read, this is the reference for an exact
    // byte comparison later.
    const Picture expected = renderer->readFrameBottomUp();
    std::unique_ptr<PixelRead> read = renderer->startFrameRead();
    EXPECT_TRUE(read->underWay());
    EXPECT_TRUE(read->rowsBottomUp());
    // The scene turns fully blue before the first take, so a read that copied its pixels late
    // would not match the red band.
    overlay.layers.clear();
    overlay.addLayer(0).add(OverlayQuad::rect(0, 0, kWidth, kHeight, Color(0, 0, 1, 1)));
    const std::optional<Picture> got = takeByDrawing(*read, [&] { draw(); });
    ASSERT_TRUE(got.has_value()) << "the read never finished";
    ASSERT_EQ(got->width, kWidth);
    ASSERT_EQ(got->height, kHeight);
    EXPECT_TRUE(got->pixels == expected.pixels) << "the read shows a later frame";
    EXPECT_FALSE(read->underWay());
    EXPECT_FALSE(read->take().has_value()) << "a read is taken once";
}

// WebGL answers every fence so once its context is lost, before the page hears of it.
GLenum waitFailed(GLsync, GLbitfield, GLuint64) {
    // The parameters match glClientWaitSync, since the renderer will call this through that
    // function's pointer type.
    return GL_WAIT_FAILED;
}
// Swaps a single function and passes every other name to the real lookup, so drawing still works
// and only the fence wait fails.
void* lookupWithLostContext(const char* name) {
    if (std::strcmp(name, "glClientWaitSync") == 0) return reinterpret_cast<void*>(&waitFailed);
    return EglOffscreenContext::procLookup()(name);
}

// A read whose fence failed is lost, as when its renderer goes: no blank picture to be kept as a
// photo or a creature's picture.
TEST_F(Screenshot, AReadWhoseFenceFailedIsLostNotABlankPicture) {
    // Set up before the renderer is replaced so that it is listening when the failure is logged.
    LogCapture logs(engine.log());
    GlRendererOptions options;
    options.readWithoutWaiting = true;
    makeRenderer(options, &lookupWithLostContext);
    addCamera(Color(1, 0, 0, 1));
    draw();
    std::unique_ptr<PixelRead> read = renderer->startFrameRead();
    ASSERT_TRUE(read->underWay());
    // An empty take can also mean that the read is not ready yet. underWay() tells the two apart:
    // here it turns false, so a caller polling for the picture knows to stop.
    EXPECT_FALSE(read->take().has_value());
    EXPECT_FALSE(read->underWay()) << "a failed read is over";
    EXPECT_TRUE(logs.contains("render: a read-back failed"));
}

// An off-screen camera's read: its target as drawn, rows bottom up; and reads under way when
// the renderer goes (a lost context) read as lost, not as a crash.
TEST_F(Screenshot, ACameraReadGivesItsTargetAndReadsEndWithTheRenderer) {
    useReadsWithoutWaiting();
    addCamera(Color(1, 0, 0, 1));
    Camera& cam = engine.createObject("capture").addComponent<Camera>();
    cam.background = Color(0, 0, 0, 0);
    cam.targetTexture = std::make_shared<RenderTarget>(64, 32, true);
    addMesh("box", makeBox({1, 1, 1}), Color(0.2f, 0.9f, 0.2f), {0, 0, 4});
    Picture expected = renderer->renderCameraToTarget(cam);  // rows top down
    std::unique_ptr<PixelRead> read = renderer->startCameraRead(cam);
    const std::optional<Picture> got = takeByDrawing(*read, [&] { draw(); });
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->channels, 4);
    ASSERT_TRUE(read->rowsBottomUp());
    const std::size_t row = 64u * 4u;
    // Row y of the bottom-up read is row 31 - y of the top-down picture.
    for (int y = 0; y < 32; ++y)
        EXPECT_EQ(std::memcmp(&got->pixels[y * row], &expected.pixels[(31 - y) * row], row), 0)
            << "row " << y;

    draw();
    std::unique_ptr<PixelRead> frame = renderer->startFrameRead();
    std::unique_ptr<PixelRead> camera = renderer->startCameraRead(cam);
    // The reads belong to the caller and outlive the renderer, so from here they must answer
    // without using it.
    renderer.reset();
    EXPECT_FALSE(frame->underWay());
    EXPECT_FALSE(frame->take().has_value());
    EXPECT_FALSE(camera->underWay());
    EXPECT_FALSE(camera->take().has_value());
}

TEST_F(Screenshot, ReadPixelsOutsideTheFrameReadsBlack) {
    addCamera(Color::white());
    draw();
    // The block starts at (118, 238) and reaches x = 121 and y = 241, while the frame ends at 119
    // and 239. Only columns 0 and 1 of the last two rows hold frame pixels.
    const Picture p = renderer->readPixels(kWidth - 2, kHeight - 2, 4, 4, PixelFormat::RGBA);
    ASSERT_EQ(p.width, 4);
    ASSERT_EQ(p.channels, 4);
    // Rows run top down: the bottom-left 2 x 2 lies inside the frame.
    auto px = [&](int x, int row) {
        return &p.pixels[(static_cast<std::size_t>(row) * 4 + x) * 4];
    };
    EXPECT_EQ(px(0, 3)[0], 255);
    EXPECT_EQ(px(1, 2)[0], 255);
    EXPECT_EQ(px(2, 3)[0], 0);
    // Alpha is zero out there too, not just the colour.
    EXPECT_EQ(px(0, 0)[3], 0);
}

TEST_F(Screenshot, CapturedFrameHasTheScreenSizeAndIsUpright) {
    addCamera();
    // The band fills y 230 to 239, the top of the screen when y counts upwards.
    overlay.addLayer(0).add(OverlayQuad::rect(0, kHeight - 10, kWidth, 10, Color(0, 1, 0, 1)));
    draw();
    const Picture p = renderer->readPixels(0, 0, kWidth, kHeight, PixelFormat::RGB);
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    EXPECT_EQ(p.pixels[1], 255) << "the top band is the picture's first row";
    // In RGB the second byte from the end is the last pixel's green, so the bottom row must not be
    // green.
    EXPECT_EQ(p.pixels[p.pixels.size() - 2], 0);
}

}  // namespace
}  // namespace pl::test
