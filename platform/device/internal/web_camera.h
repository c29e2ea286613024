#pragma once
// The browser's camera: the back camera (facingMode "environment") through getUserMedia, shown
// from its video element, which the GPU reads directly (texImage2D from the video): no frame is
// copied through memory. The browser turns the picture upright itself (rotation 0). Denied, or
// no camera: the drawn room, with a line in the log.

#include <functional>
#include <memory>

#include "platform/device/camera_feed.h"

namespace pl {

// Denied or absent, it shows the room through `room`.
std::unique_ptr<CameraSource> makeBrowserCameraSource(std::function<Picture(int, int)> room);

}  // namespace pl
