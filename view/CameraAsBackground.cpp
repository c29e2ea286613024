#include "view/CameraAsBackground.h"

#include "platform/core/engine.h"
#include "platform/device/camera_feed.h"
#include "platform/ui/aspect_ratio_fitter.h"
#include "platform/ui/image.h"

namespace pellora {

void CameraAsBackground::onCreated() {
    // 1. The feed, asking for the screen's size (the platform picks the nearest it has).
    auto* feeds = engine().services().find<pl::CameraFeedService>();
    if (!feeds) {
        log("view: no camera feed service; the background stays empty");
        return;
    }
    cam = feeds->create(engine().screen().width, engine().screen().height);
    // 2. It becomes the picture of the image, then it starts.
    if (image) image->texture = cam->texture();
    cam->play();
}

void CameraAsBackground::onFrame() {
    // 1. No real frames yet: leave the background as it is.
    if (!cam || cam->width() < 100) return;
    // 2. The turn that stands the picture upright.
    const int a = cam->rotationAngle();
    const float z = static_cast<float>(cam->verticallyMirrored() ? a + 100 : a);
    // 3. (-180, 180, z): a turn of z + 180 degrees about the axis facing the viewer.
    if (image) image->gameObject().setLocalEulerAngles({-180, 180, z});
    // 4. The picture's proportions.
    if (arf)
        arf->aspectRatio = static_cast<float>(cam->width()) / static_cast<float>(cam->height());
}

}  // namespace pellora
