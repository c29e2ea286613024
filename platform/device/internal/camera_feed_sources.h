#pragma once
// The camera sources that need no camera: a still picture (a file or the drawn room) and the
// scripted source of tests. Both deliver the camera's orientation (see camera_feed.h).

#include <functional>
#include <memory>
#include <string>

#include "platform/device/camera_feed.h"
#include "platform/device/internal/camera_feed_room.h"

namespace pl {

// The largest side, in pixels, of a picture that stands in for a camera frame.
constexpr int kStillFrameMaxSide = 1280;

// `upright` turned a quarter turn counter-clockwise (RGBA or RGB; the channels are kept): the
// form in which a phone's camera delivers it. Its width becomes the result's height.
Picture turnQuarterCounterClockwise(const Picture& upright);
// The size, at most kStillFrameMaxSide on its longer side, with the ratio of `width` x
// `height`; at least 1 x 1.
void fitStillSize(int& width, int& height);

// Delivers one picture, once per start: made by `draw` for the requested upright size, turned
// into the camera's orientation with rotation 90.
class StillCameraSource : public CameraSource {
  public:
    using Draw = std::function<Picture(int width, int height)>;
    StillCameraSource(std::string description, Draw draw);

    bool start(int width, int height) override;
    void stop() override { pending_ = false; }
    bool takeFrame(CameraFrame& out) override;
    std::string describe() const override { return description_; }

  private:
    std::string description_;
    Draw draw_;
    CameraFrame frame_;
    bool pending_ = false;
};

// `draw`, keeping the last picture it drew: drawn again only for another size. Each scene's
// background starts a feed of its own, and drawing the room takes tens of milliseconds (a
// browser's frame budget several times over); the copies of one such function share what it
// keeps.
StillCameraSource::Draw keptDrawing(StillCameraSource::Draw draw);

// The drawn living room at the requested size, through `room` (drawRoomPicture, or a kept
// drawing of it).
std::unique_ptr<CameraSource> makeRoomSource(StillCameraSource::Draw room = drawRoomPicture);
// The picture file at `path`, scaled to fit kStillFrameMaxSide; null (logged "camera: ...")
// when it cannot be read.
std::unique_ptr<CameraSource> makePictureSource(const std::string& path, Log& log);

// Delivers what the service's script says, whenever the script changes (and at start). Until
// anything is scripted it delivers the drawn room, like the room source.
class ScriptedCameraSource : public CameraSource {
  public:
    explicit ScriptedCameraSource(std::shared_ptr<const ScriptedCameraState> script,
                                  StillCameraSource::Draw room = drawRoomPicture)
        : script_(std::move(script)), room_("room", std::move(room)) {}

    bool start(int, int) override;
    void stop() override { playing_ = false; }
    bool takeFrame(CameraFrame& out) override;
    std::string describe() const override { return "scripted"; }

  private:
    std::shared_ptr<const ScriptedCameraState> script_;
    StillCameraSource room_;
    long delivered_ = -1;
    bool playing_ = false;
};

}  // namespace pl
