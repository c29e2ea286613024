#pragma once
// A small world for the view's tests: an engine with a phone-sized screen and the real
// services the view uses (input, user-interface events, a scripted camera feed and gyroscope,
// folders in a fresh temporary folder, the photo writer, a scripted share sheet and, unless a
// test installs the offscreen GL renderer, the null renderer).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/camera_feed.h"
#include "platform/device/folders.h"
#include "platform/device/gyroscope.h"
#include "platform/device/gyroscope_sources.h"
#include "platform/input/input.h"
#include "platform/sdk/share_sheet.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_events.h"
#include "platform/ui/ui_objects.h"

namespace pellora::test {

// A fresh folder, removed with its contents afterwards.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

class ViewWorld : public ::testing::Test {
  protected:
    explicit ViewWorld(bool nullRenderer = true);

    void frame(float dt = 1 / 60.0f) { engine.frame(dt); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    // Runs frames of 1/60 s for `seconds` of game time.
    void runFor(float seconds) { frames(static_cast<int>(seconds * 60 + 0.5f)); }

    // A root overlay canvas at the screen's pixel size.
    pl::GameObject& canvas(const std::string& name = "Canvas");
    // A centred image box of `size` pixels at `centre` (screen pixels) under `parent`.
    pl::Image& box(pl::GameObject& parent, const std::string& name, pl::Vec2 centre, pl::Vec2 size);

    pl::Engine engine;
    pl::LogCapture logs{engine.log()};
    ScratchFolder scratch;
    pl::Input* input = nullptr;
    pl::CameraFeedService* feeds = nullptr;
    pl::Gyroscope* gyro = nullptr;
    pl::ScriptedGyro* scriptedGyro = nullptr;
    pl::ScriptedShareSheet* share = nullptr;
    pl::Folders folders;
};

}  // namespace pellora::test
