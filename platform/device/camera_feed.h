#pragma once
// The camera feed: the live picture of the device's camera as a texture.
//
// Frames arrive in the camera's own orientation, as a phone's back camera delivers them while
// the phone is held upright: turned a quarter turn counter-clockwise. `rotationAngle()` is the
// clockwise turn (degrees) that shows the picture upright, and `verticallyMirrored()` tells
// that the rows arrive bottom to top. The sources that stand in for a phone's camera (a V4L2
// webcam, a picture file, a drawn room) all deliver this form, with rotation 90.
//
// Sources produce frames on their own schedule (a webcam on a worker thread); the service hands
// each playing feed its newest frame at the poll step of the frame, on the main thread. Until
// the first frame the texture is 16 x 16 pixels, as a camera that has not started reports.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.h"
#include "platform/image/picture.h"
#include "platform/render/texture.h"

namespace pl {

class Log;
class PermissionService;

// One frame as a source hands it over.
struct CameraFrame {
    Picture picture;  // RGBA, in the camera's orientation
    // Set instead of the pixels by a source whose frames go straight to the GPU (the browser's
    // video element): the picture carries only the size; see Texture::setExternal.
    Texture::ExternalUpload external;
    // Set by a source the page can show by itself under the drawing; see Texture::setShowUnder.
    Texture::ShowUnder showUnder;
    Texture::KeepStill keepStill;  // see Texture::setKeepStill
    // Set by a source whose picture stays the same (the drawn room, a picture file): how to make
    // it again. Its texture then keeps no CPU copy once the GPU holds it (see Texture::setRemake).
    std::function<Picture()> remake;
    int rotationAngle = 0;  // degrees clockwise to show it upright
    bool verticallyMirrored = false;
};

// Where a feed's frames come from. start/stop/takeFrame are called on the main thread; a
// source may produce frames on a thread of its own.
class CameraSource {
  public:
    virtual ~CameraSource() = default;
    // Starts producing frames as near `width` x `height` (the texture's size) as the source
    // can. False (logged) when it cannot start.
    virtual bool start(int width, int height) = 0;
    virtual void stop() = 0;
    // Moves the newest frame produced since the last call into `out`; false when none is new.
    virtual bool takeFrame(CameraFrame& out) = 0;
    // "webcam /dev/video0", "picture PATH", "room", "scripted".
    virtual std::string describe() const = 0;
};

// A feed as the app uses it: a texture that the service keeps filled while it plays.
class CameraFeed {
  public:
    static constexpr int kIdleSize = 16;  // pixels, before the first frame

    // `permissions` (may be null) is asked for the camera before the source starts.
    CameraFeed(int requestedWidth, int requestedHeight, std::unique_ptr<CameraSource> source,
               Log& log, PermissionService* permissions = nullptr);
    ~CameraFeed();
    CameraFeed(const CameraFeed&) = delete;
    CameraFeed& operator=(const CameraFeed&) = delete;

    int requestedWidth() const { return requestedWidth_; }
    int requestedHeight() const { return requestedHeight_; }
    // The picture to show (a raw image's texture); the same object for the feed's life.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // The texture's size in pixels: 16 x 16 until the first frame.
    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    // Degrees clockwise that show the picture upright.
    int rotationAngle() const { return rotationAngle_; }
    // True when the rows arrive bottom to top.
    bool verticallyMirrored() const { return mirrored_; }
    bool isPlaying() const { return playing_; }
    // Frames taken into the texture so far.
    long framesReceived() const { return frames_; }
    const CameraSource& source() const { return *source_; }

    // Starts the source once the camera permission is granted (requested when missing); a
    // refused permission or a source that cannot start leaves the feed idle (logged).
    void play();
    void stop();
    // Takes the source's newest frame into the texture (the service calls this each frame).
    void update();

  private:
    int requestedWidth_, requestedHeight_;
    std::unique_ptr<CameraSource> source_;
    Log& log_;
    PermissionService* permissions_;
    std::shared_ptr<Texture> texture_;
    int rotationAngle_ = 0;
    bool mirrored_ = false;
    bool playing_ = false;
    long frames_ = 0;
};

// How the service makes sources, from the setting "camera".
struct CameraFeedConfig {
    enum class Kind {
        Auto,      // a webcam where one opens, else the drawn room
        Webcam,    // a V4L2 webcam (`device`, or the first that opens), else the drawn room
        Picture,   // the picture file `path`, else the drawn room
        Room,      // the drawn room
        Scripted,  // frames set by tests (see CameraFeedService::script)
    };
    Kind kind = Kind::Auto;
    std::string device;  // Webcam: "/dev/video2"; empty: the first that opens
    std::string path;    // Picture
};

// Reads the setting "camera": "auto", "webcam", "webcam:/dev/videoN", "picture:PATH", "room" or
// "scripted". In headless runs "auto" means "scripted". Anything else is logged and read as
// "auto".
CameraFeedConfig parseCameraSetting(std::string_view text, bool headless, Log& log);

// What a scripted feed delivers: a drawn room of this size, turned and mirrored as given.
// A width or height of 0 delivers no frame (a camera that has not started). Until the first
// script a scripted feed shows the drawn room as the room source does.
struct ScriptedCameraFrame {
    int width = 0;           // pixels
    int height = 0;          // pixels
    int rotationAngle = 90;  // degrees clockwise
    bool verticallyMirrored = false;
};

// The script shared by the service and its scripted sources; `version` counts changes.
struct ScriptedCameraState {
    ScriptedCameraFrame frame;
    long version = 0;
};

// The service: makes feeds and keeps the playing ones filled (frame step 1).
class CameraFeedService : public EngineSystem {
  public:
    using SourceFactory = std::function<std::unique_ptr<CameraSource>()>;

    CameraFeedService(Log& log, CameraFeedConfig config);
    // A service with sources made by `factory` (tests).
    CameraFeedService(Log& log, SourceFactory factory);
    ~CameraFeedService() override;

    // A new feed asking for `width` x `height` pixels; stopped until play().
    std::shared_ptr<CameraFeed> create(int width, int height);

    // Scripted feeds deliver `frame` from the next poll on (and again whenever it changes).
    void script(const ScriptedCameraFrame& frame);
    const ScriptedCameraFrame& scripted() const { return script_->frame; }
    const CameraFeedConfig& config() const { return config_; }
    // Feeds made from now on ask `permissions` (not owned; null: none) for the camera.
    void setPermissions(PermissionService* permissions) { permissions_ = permissions; }

    void pollHost(Engine&) override { update(); }
    // Hands each playing feed its newest frame.
    void update();

  private:
    std::unique_ptr<CameraSource> makeSource() const;

    Log& log_;
    CameraFeedConfig config_;
    SourceFactory factory_;
    PermissionService* permissions_ = nullptr;
    std::shared_ptr<ScriptedCameraState> script_ = std::make_shared<ScriptedCameraState>();
    // The drawn room for every source this service makes, drawn once per size.
    std::function<Picture(int, int)> room_;
    std::vector<std::weak_ptr<CameraFeed>> feeds_;
};

}  // namespace pl
