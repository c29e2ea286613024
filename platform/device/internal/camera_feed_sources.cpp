/*
 * Turns still pictures into camera frames: a source makes an upright picture, turns it a quarter
 * turn and hands it out with a rotation angle, the way a camera would. start() prepares the frame
 * and takeFrame() moves it out, after which the still source has nothing to give until the next
 * start. The room and picture-file sources differ only in the draw function they pass in. The
 * scripted source compares a version counter on each take, and borrows a room source while that
 * counter is 0.
 */
#include "platform/device/internal/camera_feed_sources.h"

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"
#include "platform/device/internal/camera_feed_room.h"
#include "platform/image/picture_rows.h"

namespace pl {

Picture turnQuarterCounterClockwise(const Picture& upright) {
    Picture out;
    // An invalid input gives an empty picture, which start() below treats as a failed drawing.
    if (!upright.valid()) return out;
    out.width = upright.height;
    out.height = upright.width;
    out.channels = upright.channels;
    out.pixels.resize(upright.pixels.size());
    const int c = upright.channels;
    // Turning counter-clockwise carries the upright picture's right column to the top row:
    // out(x, y) = in(W - 1 - y, x), with W the upright width.
    for (int y = 0; y < out.height; ++y) {
        // A 4 x 3 upright picture becomes 3 x 4: row 0 reads source column 3, row 3 reads column
        // 0, and x walks down the source rows.
        const int srcX = upright.width - 1 - y;
        std::uint8_t* row = out.pixels.data() + static_cast<std::size_t>(y) * out.width * c;
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* src =
                upright.pixels.data() + (static_cast<std::size_t>(x) * upright.width + srcX) * c;
            std::memcpy(row + static_cast<std::size_t>(x) * c, src, c);
        }
    }
    return out;
}

void fitStillSize(int& width, int& height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int longest = std::max(width, height);
    if (longest <= kStillFrameMaxSide) return;
    // For 1920 x 1080, k is 0.667 and the result 1280 x 720. Adding 0.5 rounds to nearest, and the
    // outer max keeps the short side of a 4000 x 1 picture from becoming 0.
    const double k = static_cast<double>(kStillFrameMaxSide) / longest;
    width = std::max(1, static_cast<int>(width * k + 0.5));
    height = std::max(1, static_cast<int>(height * k + 0.5));
}

StillCameraSource::StillCameraSource(std::string description, Draw draw)
    : description_(std::move(description)), draw_(std::move(draw)) {}

bool StillCameraSource::start(int width, int height) {
    int w = width, h = height;
    fitStillSize(w, h);
    // The frame and how to make it again are one recipe.
    frame_.remake = [draw = draw_, w, h] { return turnQuarterCounterClockwise(draw(w, h)); };
    frame_.picture = frame_.remake();
    if (!frame_.picture.valid()) {
        frame_ = {};
        return false;
    }
    frame_.rotationAngle = 90;
    frame_.verticallyMirrored = false;
    pending_ = true;
    return true;
}

bool StillCameraSource::takeFrame(CameraFrame& out) {
    if (!pending_) return false;
    out = std::move(frame_);  // the feed's texture holds it now; a later start draws it again
    frame_ = {};
    pending_ = false;
    return true;
}

StillCameraSource::Draw keptDrawing(StillCameraSource::Draw draw) {
    struct Kept {
        int width = 0, height = 0;
        Picture picture;
    };
    auto kept = std::make_shared<Kept>();
    return [kept, draw = std::move(draw)](int width, int height) {
        // An invalid picture never counts as a hit, so a failed drawing is tried again on the next
        // call.
        if (!kept->picture.valid() || kept->width != width || kept->height != height) {
            kept->picture = draw(width, height);
            kept->width = width;
            kept->height = height;
        }
        return kept->picture;
    };
}

std::unique_ptr<CameraSource> makeRoomSource(StillCameraSource::Draw room) {
    return std::make_unique<StillCameraSource>("room", std::move(room));
}

namespace {

// Nearest-neighbour scaling to `w` x `h`, enough for a backdrop.
Picture scaled(const Picture& in, int w, int h) {
    if (in.width == w && in.height == h) return in;
    Picture out;
    out.width = w;
    out.height = h;
    out.channels = in.channels;
    out.pixels.resize(static_cast<std::size_t>(w) * h * in.channels);
    for (int y = 0; y < h; ++y) {
        // Sampling at pixel centres keeps the index inside the source: going from 4 rows to 2, y =
        // 0 and 1 read rows 1 and 3.
        const int sy = static_cast<int>((y + 0.5) * in.height / h);
        for (int x = 0; x < w; ++x) {
            const int sx = static_cast<int>((x + 0.5) * in.width / w);
            std::memcpy(&out.pixels[(static_cast<std::size_t>(y) * w + x) * in.channels],
                        &in.pixels[(static_cast<std::size_t>(sy) * in.width + sx) * in.channels],
                        in.channels);
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<CameraSource> makePictureSource(const std::string& path, Log& log) {
    // Shared because the lambda below outlives this function and is copied into the frame's
    // remake; the copies then use one loaded picture.
    auto picture = std::make_shared<Picture>();
    std::string error;
    if (!loadPictureFile(path, *picture, &error)) {
        log.write("camera: cannot use the picture " + path + ": " + error);
        return nullptr;
    }
    // The picture keeps its own size (a camera has sizes of its own), within the cap.
    return std::make_unique<StillCameraSource>("picture " + path, [picture](int, int) {
        int w = picture->width, h = picture->height;
        fitStillSize(w, h);
        return scaled(*picture, w, h);
    });
}

bool ScriptedCameraSource::start(int width, int height) {
    playing_ = true;
    // -1 differs from version 0, so the first take gets past the check even before anything is
    // scripted.
    delivered_ = -1;
    room_.start(width, height);
    return true;
}

bool ScriptedCameraSource::takeFrame(CameraFrame& out) {
    if (!playing_ || delivered_ == script_->version) return false;
    // Recorded before the size check, so a version with an empty size is refused once and then
    // skipped until the script changes.
    delivered_ = script_->version;
    if (script_->version == 0) return room_.takeFrame(out);  // nothing scripted yet
    const ScriptedCameraFrame& s = script_->frame;
    if (s.width <= 0 || s.height <= 0) return false;
    // The room, drawn so that the scripted size is the camera's own (turned) size.
    Picture turned = turnQuarterCounterClockwise(drawRoomPicture(s.height, s.width));
    // The rows are really flipped, so that the pixels agree with the flag sent along with them.
    if (s.verticallyMirrored) flipRows(turned);
    out.picture = std::move(turned);
    out.rotationAngle = s.rotationAngle;
    out.verticallyMirrored = s.verticallyMirrored;
    return true;
}

}  // namespace pl
