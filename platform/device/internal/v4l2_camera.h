#pragma once
// A V4L2 webcam as a camera source. Frames are read on a worker thread, converted to RGBA
// (YUYV or Motion-JPEG), turned into the camera orientation of camera_feed.h (rotation 90) and
// kept as the newest frame; the main thread takes it at the poll step.

#include <memory>
#include <string>
#include <vector>

#include "platform/device/camera_feed.h"

namespace pl {

class Log;

// The video device nodes present, "/dev/video0", "/dev/video1", ... in number order.
std::vector<std::string> listVideoDevices();

// A webcam source for `device`; with an empty name, the first video device that can capture.
std::unique_ptr<CameraSource> makeV4l2Source(std::string device, Log& log);

// Picks, from the sizes a webcam offers, the one nearest to `wantWidth` x `wantHeight` pixels
// by area (at most 1280 x 720's worth is wanted, so a phone-sized request does not pick a
// slow full-resolution mode). Returns the index into `sizes`, or -1 when it is empty.
struct FrameSize {
    int width = 0, height = 0;
};
int pickFrameSize(const std::vector<FrameSize>& sizes, int wantWidth, int wantHeight);

}  // namespace pl
