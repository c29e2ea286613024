// The photo button and the off-screen capture: real files in a temporary folder, the real PNG
// writer thread, the scripted share sheet, and the offscreen GL renderer where one opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/device/files.h"
#include "platform/host/headless_host.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/null_renderer.h"
#include "platform/render/render_target.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_overlay.h"
#include "tests/view/view_world.h"
#include "view/CameraCapture.h"
#include "view/TakePhoto.h"
#include "view/photo_files.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

// What a PNG file's header says, and its pixels as decoded.
struct PngInfo {
    // These values stay when a file cannot be read, so the checks on size and colour type fail
    // instead of passing by chance.
    int width = 0, height = 0, bitDepth = 0, colourType = -1;
    pl::Picture pixels;  // RGBA
};

// Reads the header fields from the raw bytes, because the decoded pixels are RGBA whatever the
// file holds. The least length, 33, is the 8-byte signature plus the whole first chunk of 25
// bytes; anything shorter gives the defaults back.
PngInfo readPng(const std::string& path) {
    PngInfo info;
    std::vector<std::uint8_t> bytes;
    if (!pl::readFile(path, bytes) || bytes.size() < 33) return info;
    // PNG stores its numbers with the highest byte first: the bytes 0, 0, 4, 56 are 4 * 256 + 56 =
    // 1080.
    auto be32 = [&](int at) {
        return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    info.width = be32(16);
    info.height = be32(20);
    info.bitDepth = bytes[24];
    info.colourType = bytes[25];
    info.pixels = pl::decodePicture(bytes);
    return info;
}

// Points into p at the first channel of a pixel, so p must outlive the result; x and y are not
// checked. In an RGB picture 1080 wide, (540, 50) is at byte (50 * 1080 + 540) * 3 = 163620.
const std::uint8_t* pixel(const pl::Picture& p, int x, int yFromTop) {
    return &p.pixels[(static_cast<std::size_t>(yFromTop) * p.width + x) * p.channels];
}

// The play screen's parts the photo button hides, on one canvas, with a red banner at the top.
class PhotoWorld : public test::ViewWorld {
  protected:
    // GlPhoto passes false, as it brings a host with a renderer of its own.
    explicit PhotoWorld(bool nullRenderer = true) : test::ViewWorld(nullRenderer) {}

    // Each test calls this itself, after SetUp(), and the object pointers below are null until
    // then. Boxes are given by centre and size with y counted from the bottom of the screen: the
    // banner strip, 200 high around 2240, covers 2140 to 2340, the very top.
    void build() {
        pl::GameObject& banner = canvas("BannerCanvas");
        // The photo component is given no banner below and has to find it by this tag.
        banner.setTag("bannerCanvas");
        banner.getComponent<pl::Canvas>()->sortingOrder = 10;
        box(banner, "BannerStrip", {540, 2340 - 100}, {1080, 200}).color = pl::Color(1, 0, 0, 1);

        pl::GameObject& ui = canvas("PlayCanvas");
        back = &box(ui, "Back", {100, 2200}, {150, 100}).gameObject();
        slider = &box(ui, "Slider", {540, 300}, {600, 50}).gameObject();
        joystick = &box(ui, "Joystick", {230, 560}, {300, 300}).gameObject();
        bigger = &box(ui, "Bigger", {970, 700}, {130, 130}).gameObject();
        smaller = &box(ui, "Smaller", {970, 550}, {130, 130}).gameObject();
        bottom = &box(ui, "Bottom", {540, 140}, {900, 250}).gameObject();
        points = &box(ui, "Points", {540, 1000}, {700, 260}).gameObject();
        pl::Image& face = box(ui, "TakePhotoButton", {540, 1900}, {150, 120});
        photoButton = &face.gameObject();
        // The label must stay the button's first child, as the tests reach its text through
        // child(0).
        pl::RectTransform& label = pl::createUiObject(engine, "Label", *photoButton);
        label.gameObject().addComponent<pl::Text>().text = "Photo";
        shutter = &engine.createObject("Shutter");

        pl::Engine::BuildScope scope(engine);
        photo = &photoButton->addComponent<TakePhoto>();
        photo->back = back;
        photo->slider = slider;
        photo->takephotobtn = photoButton;
        photo->audiophototake = shutter;
        photo->joystick = joystick;
        photo->buyutobj = bigger;
        photo->kucultobj = smaller;
        photo->altAcilirPanel = bottom;
        photo->puanPanelObj = points;
        auto& button = photoButton->addComponent<pl::Button>();
        // A tap reaches TakePhotoFunc only through this binding by name, so a renamed method or
        // component has to be matched here.
        button.onClick.bindings.push_back({photoButton, "TakePhoto.TakePhotoFunc", {}, false});
    }

    // Presses and releases the photo button.
    void tapPhoto() {
        // The point is the centre of the button. A frame runs between press and release, so the
        // two are handled in turn.
        input->feedTouch(3, pl::TouchPhase::Began, 540, 1900);
        frame();
        input->feedTouch(3, pl::TouchPhase::Ended, 540, 1900);
        frame();
    }
    // Runs frames until `done` holds (the photo is written on other threads); the minute is a
    // guard against a hang, far beyond what load adds.
    bool until(const std::function<bool()>& done) {
        // The steady clock is not moved by changes to the system time, so the limit holds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < end) {
            frame();
            // Leaves the other threads time to work instead of spinning through frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition that came true in the last frame before the limit still
        // counts.
        return done();
    }
    // Runs frames until the share sheet was asked, and one more for its answer.
    bool untilShared() {
        // False means the minute ran out with no request. Callers assert on the result before they
        // take the first request, since front() on an empty list is undefined.
        const bool asked = until([this] { return !share->requests().empty(); });
        frame();
        return asked;
    }
    // The name is fixed, so each new photo lands on the one before.
    std::string sharedPath() const { return folders.cache + "/shared img.png"; }

    pl::GameObject *back = nullptr, *slider = nullptr, *joystick = nullptr, *bigger = nullptr,
                   *smaller = nullptr, *bottom = nullptr, *points = nullptr, *photoButton = nullptr,
                   *shutter = nullptr;
    TakePhoto* photo = nullptr;
};

// Follows one photo from the press to the shared file. The tap goes through input, button and
// binding; after that the one-second hiding and the writing run side by side, so the share may be
// asked for before or after the controls return.
TEST_F(PhotoWorld, ThePressHidesTheControlsForASecondAndSharesTheFile) {
    build();
    // The banner is looked up while these frames run, so the check on bant comes after them.
    frames(2);
    ASSERT_EQ(photo->bant.get(), engine.findAny("BannerCanvas")) << "found by its tag";
    tapPhoto();
    for (pl::GameObject* o :
         {back, slider, joystick, bigger, smaller, bottom, points, engine.findAny("BannerCanvas")})
        EXPECT_FALSE(o->activeSelf()) << o->name();
    // The button's object carries the TakePhoto component and stays active; only the image and the
    // label's text are switched off, which is enough to take it out of the picture.
    EXPECT_TRUE(photoButton->activeSelf()) << "the button itself stays";
    EXPECT_FALSE(photoButton->getComponent<pl::Image>()->enabled());
    EXPECT_FALSE(photoButton->child(0)->getComponent<pl::Text>()->enabled());

    // Hidden until one second after the press, whatever the writing and sharing do meanwhile.
    runFor(0.9f);
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_FALSE(back->activeSelf());
    // 0.9 + 0.15 = 1.05 s, just past the second.
    runFor(0.15f);
    for (pl::GameObject* o :
         {back, slider, joystick, bigger, smaller, bottom, points, engine.findAny("BannerCanvas")})
        EXPECT_TRUE(o->activeSelf()) << o->name();
    EXPECT_TRUE(photoButton->getComponent<pl::Image>()->enabled());
    EXPECT_TRUE(photoButton->child(0)->getComponent<pl::Text>()->enabled());

    ASSERT_TRUE(untilShared());
    const pl::ShareContent& sent = share->requests().front();
    ASSERT_EQ(sent.files.size(), 1u);
    EXPECT_EQ(sent.files[0], sharedPath());
    EXPECT_EQ(sent.subject, "Subject goes here");
    EXPECT_EQ(sent.text, "Pellora 3D");
    EXPECT_TRUE(logs.has("Share result: Shared, selected app: "));

    const PngInfo png = readPng(sharedPath());
    EXPECT_EQ(png.width, 1080);
    EXPECT_EQ(png.height, 2340);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, 2) << "24-bit RGB without alpha";
    // The null renderer draws no scene, so here the pixels only have to decode; GlPhoto checks the
    // colours.
    EXPECT_TRUE(png.pixels.valid());
    // Written through a temporary file that was renamed: nothing else is left behind.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folders.cache))
        names.push_back(e.path().filename().string());
    // The whole list is compared, so a leftover temporary file under whatever name fails the test.
    EXPECT_EQ(names, std::vector<std::string>{"shared img.png"});
}

TEST_F(PhotoWorld, ControlsTheGameHadHiddenStayHidden) {
    build();
    frames(2);
    // Hidden before the press, so bringing the controls back must restore the state each one had
    // rather than switch them all on.
    joystick->setActive(false);  // no creature dropped yet
    bigger->setActive(false);
    tapPhoto();
    runFor(1.2f);
    EXPECT_FALSE(joystick->activeSelf());
    EXPECT_FALSE(bigger->activeSelf());
    EXPECT_TRUE(smaller->activeSelf());
    EXPECT_TRUE(back->activeSelf());
}

TEST_F(PhotoWorld, EveryPhotoReplacesTheLastAndACancelledShareIsOnlyLogged) {
    build();
    frames(2);
    // The old content is three bytes, too short for readPng(), which would report a width of 0; a
    // width of 1080 therefore proves that the photo took its place.
    ASSERT_TRUE(pl::writeFileAtomic(sharedPath(), std::vector<std::uint8_t>{'o', 'l', 'd'}));
    // The answer is set before the press, because the sheet may be asked as soon as the file is
    // written.
    share->setResult(pl::ShareResult::NotShared);
    tapPhoto();
    ASSERT_TRUE(untilShared());
    EXPECT_TRUE(logs.has("Share result: NotShared, selected app: "));
    EXPECT_EQ(readPng(sharedPath()).width, 1080) << "the old file was replaced";
    runFor(1.1f);
    EXPECT_TRUE(joystick->activeSelf()) << "a cancelled share changes nothing else";
}

TEST_F(PhotoWorld, AFileThatCannotBeWrittenIsLoggedAndNotShared) {
    build();
    frames(2);
    // A plain file in the folder's place makes every path beneath it impossible to open, even for
    // a user whom permission bits would not stop.
    fs::remove_all(folders.cache);
    { std::ofstream(folders.cache) << "a file where the folder should be"; }
    tapPhoto();
    // The result is not used: if the time runs out, the check of the full message below fails.
    until([this] { return logs.contains("view: cannot write"); });
    EXPECT_TRUE(logs.contains("view: cannot write " + sharedPath()));
    // Gives a share request that came late the chance to show up.
    frames(3);
    EXPECT_TRUE(share->requests().empty());
    runFor(1.0f);
    EXPECT_TRUE(back->activeSelf()) << "the controls come back all the same";
}

TEST(PhotoPixels, DroppingTheAlphaKeepsEveryColourInPlace) {
    pl::Picture p;
    p.width = 3;
    p.height = 2;
    p.channels = 4;
    // Pixel i is (10i, 10i + 1, 10i + 2, 99). The colours end at 52, so an alpha value left among
    // them would stand out.
    for (int i = 0; i < 6; ++i)
        p.pixels.insert(p.pixels.end(),
                        {static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(10 * i + 1),
                         static_cast<std::uint8_t>(10 * i + 2), 99});
    dropAlphaInPlace(p);
    ASSERT_EQ(p.channels, 3);
    ASSERT_TRUE(p.valid());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.pixels[i * 3 + 0], 10 * i);
        EXPECT_EQ(p.pixels[i * 3 + 1], 10 * i + 1);
        EXPECT_EQ(p.pixels[i * 3 + 2], 10 * i + 2);
    }
    // A picture that already has three channels must pass through unchanged; dropping every fourth
    // byte again would shift the colours.
    pl::Picture rgb = p;
    dropAlphaInPlace(rgb);
    EXPECT_EQ(rgb.pixels, p.pixels) << "RGB stays as it is";
}

// A renderer whose frame has one distinct colour per row, top to bottom.
class RowRenderer : public pl::NullRenderer {
  public:
    // Only the first channel of each row's first pixel carries the row number; the rest is as
    // blankPicture() leaves it. The position asked for is ignored, and numbers repeat after 256
    // rows.
    pl::Picture readPixels(int, int, int w, int h, pl::PixelFormat format) override {
        pl::Picture p = pl::blankPicture(w, h, format);
        for (int y = 0; y < h; ++y)
            p.pixels[static_cast<std::size_t>(y) * w * p.channels] = static_cast<std::uint8_t>(y);
        return p;
    }
};

// The frame numbers its rows 0 to 4 from the top, so read from the bottom up they must come out as
// 4, 3, 2, 1, 0. A row is 4 pixels of 4 channels, 16 bytes.
TEST(PhotoPixels, TheGeneralBottomUpReadBackTurnsTheRowsRound) {
    pl::Engine engine;
    engine.screen().width = 4;
    engine.screen().height = 5;
    RowRenderer r;
    r.renderFrame(engine);
    const pl::Picture p = r.readFrameBottomUp();
    ASSERT_EQ(p.channels, 4);
    ASSERT_EQ(p.height, 5);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(p.pixels[static_cast<std::size_t>(y) * 4 * 4], 4 - y) << "row " << y;
}

// A name of its own groups the capture tests apart from those of the photo button.
class CaptureWorld : public test::ViewWorld {};

TEST_F(CaptureWorld, NumberedPicturesWithAlphaGoIntoTheFolderItMakes) {
    pl::GameObject& camObj = engine.createObject("CaptureCamera");
    auto& cam = camObj.addComponent<pl::Camera>();
    // The size differs from the screen's, so the files show that the picture came from this
    // target.
    cam.targetTexture = std::make_shared<pl::RenderTarget>(64, 48, true);
    // The capture has to work although the camera is switched off.
    cam.setEnabled(false);
    auto& capture = camObj.addComponent<CameraCapture>();
    capture.Camera = &cam;
    ASSERT_FALSE(fs::exists(folders.data + "/Photo"));
    // All three are taken before a frame runs, so each must get its number at the call and not
    // when its file is written.
    for (int i = 0; i < 3; ++i)
        capture.TakePhoto();
    EXPECT_EQ(capture.fileCounter, 3);
    frames(2);
    // The files are written on another thread and may be read only once the writer is idle.
    engine.services().find<PhotoWriter>()->waitUntilIdle(std::chrono::seconds(60));
    frames(2);
    for (const char* name : {"0.png", "1.png", "2.png"}) {
        const PngInfo png = readPng(folders.data + "/Photo/" + name);
        EXPECT_EQ(png.width, 64) << name;
        EXPECT_EQ(png.height, 48) << name;
        EXPECT_EQ(png.colourType, 6) << name << ": with alpha";
    }
    // A new capture object (as in a new run) numbers on from the folder's highest number, so
    // the earlier pictures are kept; a file not named by a number does not count.
    std::ofstream(folders.data + "/Photo/41b.png") << "mine";
    // The highest number in the folder is 2, so this picture becomes 3.png and the counter ends at
    // 4. If 41b.png counted, it would be 42.png.
    auto& again = engine.createObject("Again").addComponent<CameraCapture>();
    again.Camera = &cam;
    again.Capture();
    EXPECT_EQ(again.fileCounter, 4);
    frames(2);
    engine.services().find<PhotoWriter>()->waitUntilIdle(std::chrono::seconds(10));
    EXPECT_EQ(readPng(folders.data + "/Photo/3.png").width, 64);
    // Still the four bytes of "mine".
    EXPECT_EQ(fs::file_size(folders.data + "/Photo/41b.png"), 4u);
}

// The counter stays at 0: a capture that fails uses up no number.
TEST_F(CaptureWorld, WithoutACameraNothingIsWritten) {
    auto& capture = engine.createObject("CaptureCamera").addComponent<CameraCapture>();
    capture.Capture();
    EXPECT_EQ(capture.fileCounter, 0);
    EXPECT_TRUE(logs.has("view: no camera, renderer or folders; nothing captured"));
}

// The same photo drawn by the offscreen GL renderer: the picture is the frame as drawn, without
// the banner the press hid.
class GlPhoto : public PhotoWorld {
  protected:
    GlPhoto() : PhotoWorld(false) {}
    // The skip belongs in SetUp(), because googletest then leaves out the test body as well. It
    // also returns at once, so the overlay is set only when there is a GL renderer.
    void SetUp() override {
        pl::HeadlessOptions options;
        options.msaaSamples = 0;
        host = std::make_unique<pl::HeadlessHost>(engine, options);
        host->start();
        if (!host->drawsWithGl()) GTEST_SKIP() << "no offscreen GL on this machine";
        host->glRenderer()->setOverlaySource(pl::fillUiOverlay);
    }
    // The host is built on the engine and, as a member of the derived class, is destroyed before
    // the members of the base.
    std::unique_ptr<pl::HeadlessHost> host;
};

TEST_F(GlPhoto, TheSavedPictureIsTheDrawnFrameWithoutTheBanner) {
    build();
    pl::GameObject& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    // Blue sets the background apart from the red banner and the green mark, so a single pixel
    // tells which of the three was drawn.
    cam.addComponent<pl::Camera>().background = pl::Color(0, 0, 1, 1);
    // A green mark near the lower-left corner that the press leaves alone: it tells which way
    // up the picture was saved.
    box(*engine.findAny("PlayCanvas"), "Mark", {60, 60}, {80, 80}).color = pl::Color(0, 1, 0, 1);
    frames(2);
    // Row 50 from the top is 2290 from the bottom, inside the strip. Without this check a banner
    // that was never drawn would pass for one that was hidden.
    const pl::Picture before = host->renderer().readPixels(0, 0, 1080, 2340, pl::PixelFormat::RGB);
    EXPECT_GT(pixel(before, 540, 50)[0], 200) << "the banner is drawn before the press";

    tapPhoto();
    ASSERT_TRUE(untilShared());
    const PngInfo png = readPng(sharedPath());
    ASSERT_TRUE(png.pixels.valid());
    EXPECT_EQ(png.colourType, 2);
    const std::uint8_t* top = pixel(png.pixels, 540, 50);
    EXPECT_LT(top[0], 40) << "no banner in the photo";
    EXPECT_GT(top[2], 200) << "the camera's blue shows where the banner was";
    // Picture rows count from the top and boxes from the bottom, so the joystick's centre at 560
    // lies in row 2340 - 560 = 1780.
    const std::uint8_t* stick = pixel(png.pixels, 230, 2340 - 560);
    EXPECT_LT(stick[0], 40) << "no joystick either";
    EXPECT_GT(stick[2], 200);
    // The mark's centre is in row 2280. Saved upside down it would appear in row 60, which is
    // looked at below.
    const std::uint8_t* mark = pixel(png.pixels, 60, 2340 - 60);
    EXPECT_GT(mark[1], 200) << "the lower-left mark is at the lower left";
    EXPECT_LT(mark[2], 40);
    const std::uint8_t* above = pixel(png.pixels, 60, 60);
    EXPECT_LT(above[1], 40) << "and not at the upper left";
}

}  // namespace
}  // namespace pellora
