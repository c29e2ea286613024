// The camera feed: the camera orientation of every source, the idle size before the first
// frame, scripted frames, picture files, fallbacks, and the drawn room.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/camera_feed.h"
#include "platform/device/files.h"
#include "platform/device/internal/camera_feed_room.h"
#include "platform/device/internal/camera_feed_sources.h"
#include "platform/device/permissions.h"
#include "platform/image/png_encode.h"
#include "tests/platform/device/temp_folder.h"

namespace pl {
namespace {

// A picture whose every pixel says where it came from: (x, y, 7, 255).
Picture coordinates(int w, int h) {
    Picture p;
    p.width = w;
    p.height = h;
    p.channels = 4;
    // Rows are appended from the top, so that pixel (x, y) lands where at() looks for it. A
    // coordinate has to fit in one byte, which holds for the 3 x 2 and 6 x 4 pictures used here.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels.insert(p.pixels.end(),
                            {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    return p;
}

// Points at the first channel of a pixel in tightly packed rows: with width 3 and 4 channels,
// pixel (2, 1) starts at byte (1 * 3 + 2) * 4 = 20. The caller keeps x and y inside the picture,
// and the pointer holds only as long as the picture's pixels are neither moved nor resized.
const std::uint8_t* at(const Picture& p, int x, int y) {
    return &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * p.channels];
}

// Gives a test a quiet log and a capture of its lines. The log is declared first, so it exists
// before the capture is built on it and outlives it.
struct FeedTest : ::testing::Test {
    Log log;
    LogCapture logs{log};
    FeedTest() { log.setStderr(false); }
};

TEST(CameraFeedPictures, QuarterTurnCounterClockwiseCarriesTheRightColumnToTheTop) {
    const Picture upright = coordinates(3, 2);
    const Picture turned = turnQuarterCounterClockwise(upright);
    // Pixel (x, y) of the turned picture is the upright pixel (width - 1 - y, x). With width 3,
    // (1, 0) comes from (2, 1) and (0, 2) comes from (0, 0).
    ASSERT_EQ(turned.width, 2);
    ASSERT_EQ(turned.height, 3);
    // Top row of the turned picture: the upright picture's right column, read top to bottom.
    EXPECT_EQ(at(turned, 0, 0)[0], 2);
    EXPECT_EQ(at(turned, 0, 0)[1], 0);
    EXPECT_EQ(at(turned, 1, 0)[0], 2);
    EXPECT_EQ(at(turned, 1, 0)[1], 1);
    // Bottom-left: the upright top-left corner.
    EXPECT_EQ(at(turned, 0, 2)[0], 0);
    EXPECT_EQ(at(turned, 0, 2)[1], 0);
    // Turning four times gives the picture back.
    Picture p = upright;
    for (int i = 0; i < 4; ++i)
        p = turnQuarterCounterClockwise(p);
    EXPECT_EQ(p.pixels, upright.pixels);
}

TEST(CameraFeedPictures, StillSizesAreCappedKeepingTheRatio) {
    struct Case {
        int w, h, wantW, wantH;
    } cases[] = {{1080, 2340, 591, 1280},
                 {640, 480, 640, 480},
                 {4000, 1000, 1280, 320},
                 {0, 0, 1, 1},
                 {1280, 1280, 1280, 1280}};
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        // Changes both numbers in place. The longer side is brought down to 1280 and the other
        // follows: 1080 * 1280 / 2340 is 590.8, rounded to 591. Smaller sizes are not enlarged,
        // and 0 x 0 becomes 1 x 1, so a picture always has a pixel.
        fitStillSize(w, h);
        EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h;
    }
}

TEST(CameraFeedPictures, TheRoomHasAWallWithASunnyWindowAndAWoodenFloor) {
    const Picture room = drawRoomPicture(400, 800);
    ASSERT_TRUE(room.valid());
    EXPECT_EQ(room.pixels, drawRoomPicture(400, 800).pixels) << "the same size draws the same";
    // The window's sky: bluer than red, in the upper part, left of centre.
    const std::uint8_t* sky = at(room, 100, 160);
    EXPECT_GT(sky[2], sky[0] + 20);
    // The floor near the bottom edge: warm wood or the rug, never a blank picture.
    int warm = 0;
    // Samples 40 columns of one row close to the bottom; more than 10 must be redder than blue,
    // which leaves room for a rug or shadow of another colour.
    for (int x = 0; x < 400; x += 10) {
        const std::uint8_t* f = at(room, x, 790);
        warm += f[0] > f[2];
    }
    EXPECT_GT(warm, 10);
    // Alpha is every fourth byte, starting at index 3. The assertion ends the test at the first
    // wrong one instead of reporting up to 320000 pixels.
    for (std::size_t i = 3; i < room.pixels.size(); i += 4)
        ASSERT_EQ(room.pixels[i], 255) << "opaque";
}

TEST_F(FeedTest, TheRoomArrivesTurnedWithRotation90AtTheNextUpdate) {
    CameraFeedConfig config;
    config.kind = CameraFeedConfig::Kind::Room;
    CameraFeedService service(log, config);
    auto feed = service.create(1080, 2340);
    EXPECT_EQ(feed->width(), CameraFeed::kIdleSize);
    feed->play();
    EXPECT_EQ(feed->width(), CameraFeed::kIdleSize) << "frames arrive at the poll step";
    service.update();
    // Upright 591 x 1280 (the request's ratio, capped), delivered a quarter turn round.
    EXPECT_EQ(feed->width(), 1280);
    EXPECT_EQ(feed->height(), 591);
    EXPECT_EQ(feed->rotationAngle(), 90);
    EXPECT_FALSE(feed->verticallyMirrored());
    EXPECT_EQ(feed->framesReceived(), 1);
    EXPECT_EQ(feed->texture()->width(), 1280);
}

// Every scene's background starts a feed of its own: the room is drawn once per size, and each
// start still delivers the same picture.
TEST(CameraFeedPictures, AKeptDrawingDrawsOncePerSizeForEverySourceThatShowsIt) {
    int drawn = 0;
    // The counter sits inside the wrapped function, so it counts real drawings and not requests:
    // four sources start, at widths 200, 200, 300 and 300, and it ends at 2.
    const StillCameraSource::Draw room = keptDrawing([&](int w, int h) {
        ++drawn;
        return drawRoomPicture(w, h);
    });
    std::vector<Picture> frames;
    for (int size : {200, 200, 300, 300}) {
        auto source = makeRoomSource(room);  // a new feed's source, as a new scene makes
        ASSERT_TRUE(source->start(size, size * 2));
        CameraFrame frame;
        ASSERT_TRUE(source->takeFrame(frame));
        frames.push_back(std::move(frame.picture));
    }
    EXPECT_EQ(drawn, 2) << "once at each size";
    EXPECT_EQ(frames[1].pixels, frames[0].pixels);
    EXPECT_EQ(frames[3].pixels, frames[2].pixels);
    // Compares with a drawing made without the wrapper, so a kept picture that was wrong each
    // time, or turned twice, would show.
    EXPECT_EQ(frames[0].pixels, turnQuarterCounterClockwise(drawRoomPicture(200, 400)).pixels);
    // The 300 x 600 drawing is 600 wide after the turn, while the 200 x 400 one is 400 wide, so
    // the second size did not get the first one's picture.
    EXPECT_EQ(frames[2].width, 600);
}

// A still picture (the room, a picture file) is drawn from the GPU's copy alone: once uploaded
// the CPU copy goes, and a renderer that starts afresh gets the same pixels made again. A frame
// of a live source after it keeps its pixels.
TEST_F(FeedTest, AStillPictureKeepsNoCopyOnceUploadedAndIsMadeAgainTheSame) {
    CameraFeedConfig config;
    config.kind = CameraFeedConfig::Kind::Scripted;  // the room until something is scripted
    CameraFeedService service(log, config);
    auto feed = service.create(300, 600);
    feed->play();
    service.update();
    // Held across the later update on purpose: the live frame's state is read from this same
    // object, so the feed refills its texture instead of handing out another.
    const auto texture = feed->texture();
    ASSERT_EQ(texture->width(), 600);
    ASSERT_TRUE(texture->gpuOnly());
    // Copied before the upload is reported, because the texture drops its own pixels then and
    // nothing would be left to compare with.
    const std::vector<std::uint8_t> room = texture->picture().pixels;
    // No renderer runs here, so the test itself reports the upload.
    texture->pixelsUploaded();
    EXPECT_FALSE(texture->hasPixels());
    EXPECT_EQ(texture->width(), 600) << "the size stays";
    EXPECT_EQ(texture->pixelsForUpload().pixels, room);

    service.script({64, 48, 90, false});
    service.update();
    EXPECT_FALSE(texture->gpuOnly()) << "a live frame";
    texture->pixelsUploaded();
    EXPECT_TRUE(texture->hasPixels());
}

TEST_F(FeedTest, AStoppedFeedTakesNoFrames) {
    CameraFeedConfig config;
    config.kind = CameraFeedConfig::Kind::Scripted;
    CameraFeedService service(log, config);
    // A frame is ready before the update, so the idle size afterwards comes from play() not having
    // been called, not from an empty script.
    service.script({640, 480, 90, false});
    auto feed = service.create(640, 480);
    service.update();
    EXPECT_EQ(feed->width(), CameraFeed::kIdleSize);
    EXPECT_FALSE(feed->isPlaying());
}

TEST_F(FeedTest, ScriptedFramesFollowTheScript) {
    CameraFeedConfig config;
    config.kind = CameraFeedConfig::Kind::Scripted;
    CameraFeedService service(log, config);
    auto feed = service.create(1080, 2340);
    feed->play();
    service.update();
    EXPECT_EQ(feed->width(), 1280) << "the room until something is scripted";
    EXPECT_EQ(feed->height(), 591);

    // A zero size means no frame: the feed keeps its last picture, here the room, rather than
    // going back to the idle size.
    service.script({0, 0, 90, false});
    service.update();
    EXPECT_EQ(feed->width(), 1280) << "an empty script delivers nothing new";
    // Counted after the room and the empty script. The two scripts below add one frame each and
    // the repeated update adds none, hence before + 2.
    const long before = feed->framesReceived();

    // The values are width, height, rotation and vertical mirroring. The size is that of the
    // delivered frame, so unlike the room it is not turned: 1280 x 720 arrives as 1280 x 720.
    service.script({1280, 720, 90, false});
    service.update();
    EXPECT_EQ(feed->width(), 1280);
    EXPECT_EQ(feed->height(), 720);
    EXPECT_EQ(feed->rotationAngle(), 90);
    // Sending the same frame again would leave the size and rotation as they are; only the
    // texture's version can tell that nothing was delivered.
    const std::uint64_t version = feed->texture()->version();
    service.update();
    EXPECT_EQ(feed->texture()->version(), version) << "an unchanged script is not re-sent";

    service.script({320, 240, 0, true});
    service.update();
    EXPECT_EQ(feed->width(), 320);
    EXPECT_EQ(feed->rotationAngle(), 0);
    EXPECT_TRUE(feed->verticallyMirrored());
    EXPECT_EQ(feed->framesReceived(), before + 2);
}

TEST_F(FeedTest, APictureFileIsShownTurnedAndAMissingOneFallsBackToTheRoom) {
    test::TempFolder dir;
    // Far smaller than the requested 1080 x 2340, which shows that a file keeps its own size: 6 x
    // 4 upright arrives as 4 x 6.
    const Picture upright = coordinates(6, 4);
    const std::string path = dir / "backdrop.png";
    ASSERT_TRUE(writeFileAtomic(path, encodePng(upright)));

    CameraFeedService service(log, parseCameraSetting("picture:" + path, false, log));
    auto feed = service.create(1080, 2340);
    feed->play();
    service.update();
    ASSERT_EQ(feed->width(), 4);
    ASSERT_EQ(feed->height(), 6);
    // The picture's top-right corner is the frame's top-left, as the camera delivers it.
    EXPECT_EQ(at(feed->texture()->picture(), 0, 0)[0], 5);
    EXPECT_EQ(at(feed->texture()->picture(), 0, 0)[1], 0);

    CameraFeedService missing(log, parseCameraSetting("picture:" + (dir / "none.png"), false, log));
    // The room drawn instead follows this feed's request, so 200 x 100 arrives turned as 100 x
    // 200.
    auto fallback = missing.create(200, 100);
    fallback->play();
    missing.update();
    EXPECT_TRUE(logs.contains("camera: cannot use the picture"));
    EXPECT_EQ(fallback->width(), 100) << "the drawn room, turned";
    EXPECT_EQ(fallback->height(), 200);
}

TEST_F(FeedTest, AWebcamThatDoesNotOpenFallsBackToTheRoom) {
    CameraFeedService service(log, parseCameraSetting("webcam:/dev/no-such-video", false, log));
    auto feed = service.create(300, 600);
    feed->play();
    service.update();
    EXPECT_TRUE(logs.contains("camera: cannot open /dev/no-such-video"));
    EXPECT_TRUE(logs.contains("showing room"));
    EXPECT_EQ(feed->width(), 600);
    EXPECT_EQ(feed->height(), 300);
    // Asked after the fallback, the source names the room it now shows, not the webcam from the
    // setting.
    EXPECT_EQ(feed->source().describe(), "room");
}

TEST_F(FeedTest, ASourceThatCannotStartLeavesTheFeedIdle) {
    // Only the refusal in start() matters; the other overrides are there because the class needs
    // them to be created.
    struct Broken : CameraSource {
        bool start(int, int) override { return false; }
        void stop() override {}
        bool takeFrame(CameraFrame&) override { return false; }
        std::string describe() const override { return "broken"; }
    };
    // Takes a function that makes the source in place of a setting, so the test's own source goes
    // through the usual create, play and update.
    CameraFeedService service(log, [] { return std::make_unique<Broken>(); });
    auto feed = service.create(100, 100);
    feed->play();
    service.update();
    EXPECT_FALSE(feed->isPlaying());
    EXPECT_EQ(feed->width(), CameraFeed::kIdleSize);
    EXPECT_TRUE(logs.has("camera: broken did not start; the feed stays idle"));
}

TEST_F(FeedTest, TheSettingNamesTheSource) {
    using Kind = CameraFeedConfig::Kind;
    // Headless turns auto and the empty text into the scripted source, while a source named
    // outright, such as room, stays as named. The part after the first colon is a device for
    // webcam and a path for picture, spaces included. A picture without a path and an unknown name
    // both end as auto.
    struct Case {
        const char* text;
        bool headless;
        Kind kind;
        const char* device;
        const char* path;
    } cases[] = {
        {"auto", false, Kind::Auto, "", ""},
        {"auto", true, Kind::Scripted, "", ""},
        {"", true, Kind::Scripted, "", ""},
        {"webcam", false, Kind::Webcam, "", ""},
        {"webcam:/dev/video3", false, Kind::Webcam, "/dev/video3", ""},
        {"picture:/tmp/a b.png", false, Kind::Picture, "", "/tmp/a b.png"},
        {"picture:", false, Kind::Auto, "", ""},
        {"room", true, Kind::Room, "", ""},
        {"scripted", false, Kind::Scripted, "", ""},
        {"telescope", false, Kind::Auto, "", ""},
    };
    for (const Case& c : cases) {
        const CameraFeedConfig config = parseCameraSetting(c.text, c.headless, log);
        EXPECT_EQ(config.kind, c.kind) << c.text;
        EXPECT_EQ(config.device, c.device) << c.text;
        EXPECT_EQ(config.path, c.path) << c.text;
    }
    EXPECT_TRUE(logs.has("camera: unknown camera setting \"telescope\"; using auto"));
}

}  // namespace
}  // namespace pl

namespace pl {
namespace {

TEST_F(FeedTest, TheCameraPermissionIsAskedForAndARefusalKeepsTheFeedIdle) {
    PermissionService permissions(&log);
    CameraFeedConfig config;
    config.kind = CameraFeedConfig::Kind::Room;
    CameraFeedService service(log, config);
    // The tests above leave this out and their feeds still play, so a permission service is
    // optional.
    service.setPermissions(&permissions);

    auto granted = service.create(100, 200);
    granted->play();
    EXPECT_TRUE(granted->isPlaying()) << "the desktop grants the camera";
    // A permission already held is used without a request, so the count checked further down
    // starts from zero.
    EXPECT_TRUE(permissions.requests().empty());

    permissions.revoke(kCameraPermission);
    // A second feed is needed because the first is already playing and would not show what a start
    // without permission does.
    auto refused = service.create(100, 200);
    refused->play();
    service.update();
    EXPECT_FALSE(refused->isPlaying());
    EXPECT_EQ(refused->width(), CameraFeed::kIdleSize);
    // One play() makes one request; the update that follows does not ask again.
    ASSERT_EQ(permissions.requests().size(), 1u);
    EXPECT_EQ(permissions.requests()[0], kCameraPermission);
    EXPECT_TRUE(logs.has("camera: no permission to use the camera; the feed stays idle"));

    // A refusal is not remembered by the feed: the next play() asks again and can start it.
    permissions.setGrantsOnRequest(true);
    refused->play();
    EXPECT_TRUE(refused->isPlaying()) << "granted when asked again";
}

}  // namespace
}  // namespace pl
