/*
 * Moves camera pictures from a source into a texture, and chooses which source that is. The
 * service turns its configuration into a source, wraps it in a feed and remembers the feed weakly.
 * Once play() has started the source, each service update pulls at most one new frame per feed
 * into that feed's texture. When a preferred source cannot be used, a drawn room usually takes its
 * place, so callers need not handle a missing camera themselves.
 */
#include "platform/device/camera_feed.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/device/internal/camera_feed_sources.h"
#include "platform/device/internal/v4l2_camera.h"
#include "platform/device/permissions.h"
#ifdef __EMSCRIPTEN__
#include "platform/device/internal/web_camera.h"
#endif

namespace pl {

CameraFeed::CameraFeed(int requestedWidth, int requestedHeight,
                       std::unique_ptr<CameraSource> source, Log& log,
                       PermissionService* permissions)
    : requestedWidth_(requestedWidth),
      requestedHeight_(requestedHeight),
      source_(std::move(source)),
      log_(log),
      permissions_(permissions),
      texture_(std::make_shared<Texture>(kIdleSize, kIdleSize, 4)) {
    assert(source_ && "CameraFeed needs a source; CameraFeedService::create makes one");
    texture_->name = "camera feed";
}

CameraFeed::~CameraFeed() {
    stop();
}

void CameraFeed::play() {
    if (playing_) return;
    if (permissions_ && !permissions_->has(kCameraPermission)) {
        permissions_->request(kCameraPermission);
        // Asked again straight after the request, so only an answer already given counts.
        // Otherwise playing_ stays false and a later play() tries afresh.
        if (!permissions_->has(kCameraPermission)) {
            log_.write("camera: no permission to use the camera; the feed stays idle");
            return;
        }
    }
    if (!source_->start(requestedWidth_, requestedHeight_)) {
        log_.write("camera: " + source_->describe() + " did not start; the feed stays idle");
        return;
    }
    // Set only after a successful start, so stop() and update() leave a source that did not start
    // alone.
    playing_ = true;
}

void CameraFeed::stop() {
    // Makes repeated calls harmless, including the one from the destructor. Angle, mirroring and
    // frame count keep their last values after a stop.
    if (!playing_) return;
    source_->stop();
    texture_->setShowUnder({});  // the page's picture went with the source
    texture_->setKeepStill({});
    playing_ = false;
}

void CameraFeed::update() {
    if (!playing_) return;
    CameraFrame frame;
    if (!source_->takeFrame(frame)) return;
    // Handled before the pixel checks below, because such a frame's picture carries only a size.
    if (frame.external) {
        rotationAngle_ = frame.rotationAngle;
        mirrored_ = frame.verticallyMirrored;
        texture_->setExternal(frame.picture.width, frame.picture.height, std::move(frame.external));
        texture_->setShowUnder(std::move(frame.showUnder));
        texture_->setKeepStill(std::move(frame.keepStill));
        ++frames_;
        return;
    }
    if (!frame.picture.valid()) return;
    if (frame.picture.channels != 4) {
        log_.write("camera: a frame without alpha was dropped");
        return;
    }
    // Updated only once the frame has passed the checks, so angle and mirroring keep describing
    // the picture in the texture when a frame is dropped.
    rotationAngle_ = frame.rotationAngle;
    mirrored_ = frame.verticallyMirrored;
    texture_->setPicture(std::move(frame.picture));
    // A still picture is never edited: the GPU's copy is enough, and it can be made again.
    texture_->setGpuOnly(static_cast<bool>(frame.remake));
    // Must follow the test of frame.remake above, since the move gives the function away.
    if (frame.remake) texture_->setRemake(std::move(frame.remake));
    ++frames_;
}

namespace {

// Tries `first`; when it does not start, falls back to `second` (logged once per start).
class FallbackCameraSource : public CameraSource {
  public:
    // `first` may be null, as when no video device exists; `second` must not be, because start()
    // and describe() use it unchecked.
    FallbackCameraSource(std::unique_ptr<CameraSource> first, std::unique_ptr<CameraSource> second,
                         Log& log)
        : first_(std::move(first)), second_(std::move(second)), log_(log) {}

    bool start(int w, int h) override {
        // Cleared first, so that if neither source starts, takeFrame() reports no frame and stop()
        // does nothing.
        active_ = nullptr;
        if (first_ && first_->start(w, h)) {
            active_ = first_.get();
        } else if (second_->start(w, h)) {
            // Without a first source nothing has failed, so the second one starts without a log
            // line.
            if (first_)
                log_.write("camera: " + first_->describe() + " did not start; showing " +
                           second_->describe());
            active_ = second_.get();
        }
        return active_ != nullptr;
    }
    void stop() override {
        if (active_) active_->stop();
        active_ = nullptr;
    }
    bool takeFrame(CameraFrame& out) override { return active_ && active_->takeFrame(out); }
    std::string describe() const override {
        // While nothing is active this names the preferred source, which is also what play() logs
        // when both fail to start.
        return active_ ? active_->describe() : (first_ ? first_->describe() : second_->describe());
    }

  private:
    std::unique_ptr<CameraSource> first_, second_;
    Log& log_;
    CameraSource* active_ = nullptr;
};

}  // namespace

CameraFeedConfig parseCameraSetting(std::string_view text, bool headless, Log& log) {
    CameraFeedConfig c;
    // substr() stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    auto starts = [&](std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; };
    if (text == "auto" || text.empty()) {
        c.kind = headless ? CameraFeedConfig::Kind::Scripted : CameraFeedConfig::Kind::Auto;
    } else if (text == "webcam") {
        c.kind = CameraFeedConfig::Kind::Webcam;
    } else if (starts("webcam:")) {
        c.kind = CameraFeedConfig::Kind::Webcam;
        // Skips the 7 characters of the prefix: "webcam:/dev/video2" leaves "/dev/video2". A bare
        // "webcam:" leaves an empty device, the same as "webcam".
        c.device = std::string(text.substr(7));
    } else if (starts("picture:") && text.size() > 8) {
        c.kind = CameraFeedConfig::Kind::Picture;
        c.path = std::string(text.substr(8));
    } else if (text == "room") {
        c.kind = CameraFeedConfig::Kind::Room;
    } else if (text == "scripted") {
        c.kind = CameraFeedConfig::Kind::Scripted;
    } else {
        // A bare "picture:" also ends up here, since the branch for pictures requires at least one
        // character of path.
        log.write("camera: unknown camera setting \"" + std::string(text) + "\"; using auto");
        c.kind = headless ? CameraFeedConfig::Kind::Scripted : CameraFeedConfig::Kind::Auto;
    }
    return c;
}

CameraFeedService::CameraFeedService(Log& log, CameraFeedConfig config)
    : log_(log), config_(std::move(config)), room_(keptDrawing(drawRoomPicture)) {}

// config_ keeps its defaults here, so config() reports Auto although makeSource() goes straight to
// the factory.
CameraFeedService::CameraFeedService(Log& log, SourceFactory factory)
    : log_(log), factory_(std::move(factory)), room_(keptDrawing(drawRoomPicture)) {}

CameraFeedService::~CameraFeedService() = default;

std::unique_ptr<CameraSource> CameraFeedService::makeSource() const {
    if (factory_) return factory_();
    using Kind = CameraFeedConfig::Kind;
    switch (config_.kind) {
        case Kind::Scripted:
            // Shares the script state rather than copying it, so a later script() call reaches
            // sources that already exist.
            return std::make_unique<ScriptedCameraSource>(script_, room_);
        case Kind::Room:
            return makeRoomSource(room_);
        case Kind::Picture: {
            auto picture = makePictureSource(config_.path, log_);
            // A null result means no picture source could be made; the drawn room is used instead.
            if (picture) return picture;
            return makeRoomSource(room_);
        }
        case Kind::Webcam:
#ifdef __EMSCRIPTEN__
            return makeBrowserCameraSource(room_);
#endif
            return std::make_unique<FallbackCameraSource>(makeV4l2Source(config_.device, log_),
                                                          makeRoomSource(room_), log_);
        case Kind::Auto:
            // Leaves the switch for the choice below, which depends on the platform.
            break;
    }
#ifdef __EMSCRIPTEN__
    // The browser's camera, which falls back to the drawn room by itself when denied or absent.
    return makeBrowserCameraSource(room_);
#else
    // Auto: a webcam only where a video device exists, so machines without one stay quiet.
    std::unique_ptr<CameraSource> webcam;
    // With no device listed, webcam stays null and the fallback source goes directly to the room.
    if (!listVideoDevices().empty()) webcam = makeV4l2Source("", log_);
    return std::make_unique<FallbackCameraSource>(std::move(webcam), makeRoomSource(room_), log_);
#endif
}

std::shared_ptr<CameraFeed> CameraFeedService::create(int width, int height) {
    auto feed = std::make_shared<CameraFeed>(width, height, makeSource(), log_, permissions_);
    // Entries of destroyed feeds are removed here, which keeps the list from growing with each
    // feed ever made.
    feeds_.erase(std::remove_if(feeds_.begin(), feeds_.end(),
                                [](const std::weak_ptr<CameraFeed>& w) { return w.expired(); }),
                 feeds_.end());
    // Held weakly: the caller's pointer decides how long the feed lives, and releasing the last
    // one stops its source through the destructor.
    feeds_.push_back(feed);
    return feed;
}

void CameraFeedService::script(const ScriptedCameraFrame& frame) {
    script_->frame = frame;
    // Counts every call, even one that sets an identical frame.
    ++script_->version;
}

void CameraFeedService::update() {
    // The locked pointer keeps the feed alive for the length of its update; expired entries are
    // passed over.
    for (const auto& weak : feeds_)
        if (auto feed = weak.lock()) feed->update();
}

}  // namespace pl
