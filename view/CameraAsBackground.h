#pragma once
// Shows the live camera picture on a full-screen raw image behind the 3D view, upright and in
// proportion: the feed starts when the object is created, and every frame the image is turned
// by the feed's rotation and the fitter is given the feed's width-to-height ratio.

#include <memory>

#include "platform/core/component.h"

namespace pl {
class AspectRatioFitter;
class CameraFeed;
class RawImage;
}  // namespace pl

namespace pellora {

class CameraAsBackground : public pl::ComponentOf<CameraAsBackground> {
    PL_COMPONENT("CameraAsBackground");

  public:
    pl::Ref<pl::RawImage> image;          // the full-screen widget that shows the feed
    std::shared_ptr<pl::CameraFeed> cam;  // the feed, created when the object is created
    pl::Ref<pl::AspectRatioFitter> arf;   // keeps `image` at the feed's ratio

    // Creates the feed at the screen's size, makes it the picture of `image`, starts it.
    void onCreated() override;
    // Turns `image` upright and sets the fitter's ratio once the feed delivers frames.
    void onFrame() override;

    void remapRefs(const pl::RefRemap& remap) override {
        remap(image);
        remap(arf);
    }
};

}  // namespace pellora
