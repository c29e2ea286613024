#include "platform/device/internal/web_gyroscope.h"

#include <emscripten/emscripten.h>

#include "platform/core/log.h"
#include "platform/device/gyroscope_sources.h"
#include "platform/device/internal/device_orientation.h"

namespace {

// Listens for the sensor. Module.pelloraOrientation.state: 0 nothing heard yet, 1 angles, 2 no
// sensor (an event without angles), 3 denied.
// The body is JavaScript.
// clang-format off
EM_JS(void, webOrientationListen, (), {
    if (Module.pelloraOrientation) return;
    const o = {state : 0, alpha : 0, beta : 0, gamma : 0};
    Module.pelloraOrientation = o;
    const listen = function() {
        window.addEventListener('deviceorientation', function(e) {
            if (e.alpha === null && e.beta === null && e.gamma === null) {
                if (o.state === 0) o.state = 2;
                return;
            }
            o.alpha = e.alpha || 0;
            o.beta = e.beta || 0;
            o.gamma = e.gamma || 0;
            o.state = 1;
        });
    };
    if (!('DeviceOrientationEvent' in window)) {
        o.state = 2;
        return;
    }
    // Browsers that deliver the events without asking (Chromium, which also has
    // requestPermission) are heard at once; where the page must ask (iOS), nothing arrives
    // until a tap has asked and been granted.
    listen();
    if (typeof DeviceOrientationEvent.requestPermission === 'function') {
        const ask = function() {
            document.removeEventListener('touchend', ask, true);
            document.removeEventListener('click', ask, true);
            if (o.state === 1) return;
            DeviceOrientationEvent.requestPermission()
                .then(function(answer) {
                    if (answer !== 'granted' && o.state !== 1) o.state = 3;
                })
                .catch(function() {
                    if (o.state !== 1) o.state = 3;
                });
        };
        document.addEventListener('touchend', ask, true);
        document.addEventListener('click', ask, true);
    }
});
// clang-format on

// The state, and with 1 the angles and the screen's orientation angle in out[0..3].
// The body is JavaScript.
// clang-format off
EM_JS(int, webOrientationRead, (float* out), {
    const o = Module.pelloraOrientation;
    if (!o) return 2;
    if (o.state !== 1) return o.state;
    const so = screen.orientation;
    const angle = so && typeof so.angle === 'number' ? so.angle : (window.orientation || 0);
    HEAPF32[out >> 2] = o.alpha;
    HEAPF32[(out >> 2) + 1] = o.beta;
    HEAPF32[(out >> 2) + 2] = o.gamma;
    HEAPF32[(out >> 2) + 3] = angle;
    return 1;
});
// clang-format on

class BrowserGyro final : public pl::GyroSource {
  public:
    explicit BrowserGyro(pl::Log& log) : log_(log) { webOrientationListen(); }

    bool supported() const override { return true; }  // by hand when there is no sensor
    void update(float dt) override {
        float a[4] = {};
        const int state = webOrientationRead(a);
        if (state == 1) {
            if (!live_) log_.write("gyroscope: the orientation sensor steers the view");
            live_ = true;
            attitude_ = pl::attitudeFromDeviceOrientation(a[0], a[1], a[2], a[3]);
            return;
        }
        if ((state == 2 || state == 3) && !toldFallback_) {
            toldFallback_ = true;
            log_.write(state == 3 ? "gyroscope: the orientation sensor was denied; drag to turn "
                                    "the view"
                                  : "gyroscope: no orientation sensor; drag to turn the view");
        }
        hand_.update(dt);
    }
    pl::Quat attitude() const override { return live_ ? attitude_ : hand_.attitude(); }
    std::string describe() const override {
        return live_ ? "device orientation" : hand_.describe();
    }
    void feedDrag(float dx, float dy) override { hand_.feedDrag(dx, dy); }
    void feedTurn(float yaw, float pitch) override { hand_.feedTurn(yaw, pitch); }
    void feedKey(std::string_view name, bool down) override { hand_.feedKey(name, down); }

  private:
    pl::Log& log_;
    pl::MouseKeysGyro hand_;
    pl::Quat attitude_;
    bool live_ = false;
    bool toldFallback_ = false;
};

}  // namespace

namespace pl {

std::unique_ptr<GyroSource> makeBrowserGyro(Log& log) {
    return std::make_unique<BrowserGyro>(log);
}

}  // namespace pl
