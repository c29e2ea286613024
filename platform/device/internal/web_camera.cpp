#include "platform/device/internal/web_camera.h"

#include <emscripten/emscripten.h>

#include "platform/core/log.h"
#include "platform/device/internal/camera_feed_room.h"
#include "platform/device/internal/camera_feed_sources.h"

namespace {

// Starts the camera for source `id`; the page keeps its video element in Module.pelloraCameras.
// State: 0 waiting, 1 playing, 2 failed (denied, absent, no getUserMedia).
// Only the picture's height is asked: the screen's longer side, at most 720 lines. A width
// beside it makes the browser crop, and a portrait size from a camera that films on its side
// (a desktop's, a phone's sensor) opens the 1080-line mode to cut a 780-line strip from it,
// which holds twice the memory for the same picture behind the view; asked by its height the
// camera sends its whole picture, in its own proportions, and the fitter crops it to the screen.
// The body is JavaScript.
// clang-format off
EM_JS(void, webCameraStart, (void* id, int width, int height), {
    const cams = Module.pelloraCameras || (Module.pelloraCameras = new Map());
    const cam = {state : 0, video : null, stream : null, width : 0, height : 0, lastTime : -1};
    cams.set(id, cam);
    const fail = function(why) {
        cam.state = 2;
        console.log('camera: ' + why + '; showing the drawn room');
    };
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
        fail('this browser gives no camera (getUserMedia needs https or localhost)');
        return;
    }
    navigator.mediaDevices
        .getUserMedia({
            audio : false,
            video : {facingMode : 'environment', height : {ideal : Math.min(Math.max(width, height), 720)}}
        })
        .then(function(stream) {
            if (cams.get(id) !== cam) {
                stream.getTracks().forEach(function(t) { t.stop(); });
                return;
            }
            const v = document.createElement('video');
            v.muted = true;
            v.playsInline = true;
            v.setAttribute("playsinline", "");
            v.srcObject = stream;
            cam.video = v;
            cam.stream = stream;
            v.play().then(function() {
                cam.state = 1;
                console.log('camera: the back camera plays at ' + v.videoWidth + ' x ' +
                            v.videoHeight);
            }).catch(function(e) { fail('the camera video does not play (' + e + ')'); });
        })
        .catch(function(e) {
            const name = e && e.name;
            fail(name === 'NotAllowedError' || name === 'SecurityError'
                     ? 'the camera was denied'
                     : name === 'NotFoundError' || name === 'OverconstrainedError'
                           ? 'no camera'
                           : 'the camera cannot start (' + e + ')');
        });
});
// clang-format on

// The body is JavaScript.
// clang-format off
EM_JS(void, webCameraStop, (void* id), {
    const cams = Module.pelloraCameras;
    const cam = cams && cams.get(id);
    if (!cam) return;
    if (cam.stream) cam.stream.getTracks().forEach(function(t) { t.stop(); });
    if (cam.video) cam.video.remove();
    if (cam.still) cam.still.close();
    cams.delete(id);
});
// clang-format on

// 0 waiting, 1 a new video frame (its size in *width, *height), 2 failed, 3 no new frame.
// The body is JavaScript.
// clang-format off
EM_JS(int, webCameraPoll, (void* id, int* width, int* height), {
    const cam = Module.pelloraCameras && Module.pelloraCameras.get(id);
    if (!cam) return 2;
    if (cam.state !== 1) return cam.state;
    const v = cam.video;
    if (v.readyState < 2 || !v.videoWidth) return 3;
    if (v.currentTime === cam.lastTime) return 3;
    cam.lastTime = v.currentTime;
    HEAP32[width >> 2] = v.videoWidth;
    HEAP32[height >> 2] = v.videoHeight;
    return 1;
});
// clang-format on

// Keeps the video's present frame as an ImageBitmap, which the browser makes off the page's
// thread, for a read-back coming soon: uploading it takes 1-2 ms of the page's thread where
// the video element takes 6-14 (a software GPU). Kept for a second at most, so a photo never
// shows an old picture.
// The body is JavaScript.
// clang-format off
EM_JS(void, webCameraKeepStill, (void* id), {
    const cam = Module.pelloraCameras && Module.pelloraCameras.get(id);
    if (!cam || cam.state !== 1 || cam.stillPending || typeof createImageBitmap !== 'function')
        return;
    cam.stillPending = true;
    createImageBitmap(cam.video).then(function(bitmap) {
        cam.stillPending = false;
        if (Module.pelloraCameras.get(id) !== cam) { bitmap.close(); return; }
        if (cam.still) cam.still.close();
        cam.still = bitmap;
        cam.stillAt = performance.now();
    }).catch(function(e) {
        cam.stillPending = false;
        console.log('camera: no still for the photo (' + e + '); it uploads the video');
    });
});
// clang-format on

// Uploads the camera's picture into the bound texture `texture`: the kept still when there is
// a fresh one (it goes with the upload), else straight from the video element (GL.textures
// maps our texture names to the page's WebGL objects).
// The body is JavaScript.
// clang-format off
EM_JS(int, webCameraUpload, (void* id, unsigned texture), {
    const cam = Module.pelloraCameras && Module.pelloraCameras.get(id);
    if (!cam || cam.state !== 1 || !GL.currentContext) return 0;
    const gl = GL.currentContext.GLctx;
    let source = cam.video;
    const still = cam.still;
    cam.still = null;
    if (still && performance.now() - cam.stillAt < 1000 && still.width === cam.video.videoWidth &&
        still.height === cam.video.videoHeight)
        source = still;
    gl.bindTexture(gl.TEXTURE_2D, GL.textures[texture]);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
    if (still) still.close();
    return 1;
});
// clang-format on

// Shows the video element under the canvas with its top-left, top-right and bottom-left corners
// at the given canvas pixels, or hides it (shown 0). The style is written only when it changes.
// The body is JavaScript.
// clang-format off
EM_JS(void, webCameraPlace, (void* id, int shown, float tlx, float tly, float trx, float trY,
                             float blx, float bly), {
    const cam = Module.pelloraCameras && Module.pelloraCameras.get(id);
    if (!cam || !cam.video) return;
    const v = cam.video;
    if (!shown) {
        if (cam.placed) v.style.display = 'none';
        cam.placed = "";
        return;
    }
    const canvas = Module.canvas;
    const s = canvas && canvas.width ? canvas.clientWidth / canvas.width : 1;
    const w = v.videoWidth || 1, h = v.videoHeight || 1;
    const m = [(trx - tlx) * s / w, (trY - tly) * s / w, (blx - tlx) * s / h, (bly - tly) * s / h,
               tlx * s, tly * s].map(function(x) { return +x.toFixed(4); });
    const style = 'width:' + w + 'px;height:' + h + 'px;transform:matrix(' + m.join(',') + ')';
    if (style === cam.placed) return;
    if (!v.parentNode) {
        let under = document.getElementById('under');
        if (!under) {
            under = document.createElement('div');
            under.id = 'under';
            document.body.insertBefore(under, document.body.firstChild);
        }
        under.appendChild(v);
    }
    v.style.cssText = style;
    cam.placed = style;
});
// clang-format on

class BrowserCameraSource final : public pl::CameraSource {
  public:
    explicit BrowserCameraSource(pl::StillCameraSource::Draw room)
        : room_("room", std::move(room)) {}
    ~BrowserCameraSource() override { stop(); }

    bool start(int width, int height) override {
        stop();
        width_ = width;
        height_ = height;
        failed_ = false;
        started_ = true;
        webCameraStart(this, width, height);
        return true;
    }
    void stop() override {
        if (started_) webCameraStop(this);
        started_ = false;
        room_.stop();
    }
    bool takeFrame(pl::CameraFrame& out) override {
        if (!started_) return false;
        if (failed_) return room_.takeFrame(out);
        int w = 0, h = 0;
        const int state = webCameraPoll(this, &w, &h);
        if (state == 2) {
            failed_ = true;  // the page logged why
            room_.start(width_, height_);
            return room_.takeFrame(out);
        }
        if (state != 1) return false;
        out = {};
        out.picture.width = w;
        out.picture.height = h;
        out.picture.channels = 4;
        out.rotationAngle = 0;
        out.verticallyMirrored = false;
        void* id = this;
        out.external = [id](unsigned texture) { return webCameraUpload(id, texture) != 0; };
        out.keepStill = [id] { webCameraKeepStill(id); };
        // The page shows the video itself: nothing goes through WebGL each frame (uploading a
        // video frame costs the page's thread milliseconds and the browser keeps megabytes of
        // shared memory per upload in flight). A photo uploads the one frame it needs.
        out.showUnder = [id](const pl::Texture::Placement* p) {
            if (p)
                webCameraPlace(id, 1, p->topLeftX, p->topLeftY, p->topRightX, p->topRightY,
                               p->bottomLeftX, p->bottomLeftY);
            else
                webCameraPlace(id, 0, 0, 0, 0, 0, 0, 0);
        };
        return true;
    }
    std::string describe() const override { return failed_ ? "room" : "browser camera"; }

  private:
    pl::StillCameraSource room_;
    int width_ = 0, height_ = 0;
    bool started_ = false;
    bool failed_ = false;
};

}  // namespace

namespace pl {

std::unique_ptr<CameraSource> makeBrowserCameraSource(std::function<Picture(int, int)> room) {
    return std::make_unique<BrowserCameraSource>(std::move(room));
}

}  // namespace pl
