/*
 * Compares the screen's width-to-height ratio with the picture's on each frame and writes the
 * resulting sizes into the rect transforms of this object and its first two children. One of three
 * branches runs, and the number that opens its log lines (11, 22 or 33) tells which. Nothing is
 * kept between frames, so a rotated or resized screen is picked up on the next one.
 */
#include "ads/QuelvoGecisImage.h"

#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/ui/rect_transform.h"

namespace pellora {

namespace {

void setSize(pl::GameObject* o, pl::Vec2 size) {
    // A null object, or one without a RectTransform, is left as it is.
    if (!o) return;
    if (pl::RectTransform* r = o->getComponent<pl::RectTransform>()) r->setSizeDelta(size);
}

}  // namespace

void QuelvoGecisImage::onFrame() {
    const int W = engine().screen().width;
    const int H = engine().screen().height;
    const float w = static_cast<float>(W);
    const float h = static_cast<float>(H);
    const float screenOran = w / h;
    log("00 Screen.width=" + pl::toText(W));
    log("00 Screen.height=" + pl::toText(H));
    log("00 screenOran=" + pl::toText(screenOran));
    log("00 reklamCozunurlukOran=" + pl::toText(reklamCozunurlukOran));

    pl::GameObject& self = gameObject();
    pl::GameObject* child0 = self.child(0);
    pl::GameObject* child1 = self.child(1);
    if (screenOran == reklamCozunurlukOran) {
        setSize(&self, {w, h});
        log("11 Screen.width=" + pl::toText(W));
        log("11 Screen.height=" + pl::toText(H));
        setSize(child0, {0.1f * w, 0.1f * w});
        setSize(child1, {0.1f * w, 0.05f * w});
    } else if (reklamCozunurlukOran < screenOran) {
        // On a 1200 x 1600 screen the ratio 0.75 exceeds 0.5625, so the width becomes 0.5625 *
        // 1600 = 900 and 300 pixels remain for the side bands.
        const float hesaplananGenislik = reklamCozunurlukOran * h;
        setSize(&self, {hesaplananGenislik, h});
        log("22 Screen.height=" + pl::toText(H));
        log("22 hesaplananGenislik=" + pl::toText(hesaplananGenislik));
        setSize(child0, {0.06f * h, 0.06f * h});
        setSize(child1, {0.06f * h, 0.03f * h});
    } else {
        // On a 1080 x 2400 screen the ratio is 0.45, so the height becomes 1080 / 0.5625 = 1920
        // and 480 pixels remain for the bands.
        const float hesaplananYukseklik = (1 / reklamCozunurlukOran) * w;
        setSize(&self, {w, hesaplananYukseklik});
        log("33 Screen.width=" + pl::toText(W));
        log("33 hesaplananYukseklik=" + pl::toText(hesaplananYukseklik));
        setSize(child0, {0.1f * w, 0.1f * w});
        setSize(child1, {0.1f * w, 0.05f * w});
    }
}

}  // namespace pellora
