#pragma once
// The frame the camera picture is fitted into. A phone's camera delivers its picture a quarter
// turn round, so the picture's widget is turned a quarter turn to stand upright; for its fitter
// to cover the screen, the rectangle it fits into must be the screen turned the same way. This
// component keeps its own rectangle centred on its parent at the parent's size, with width and
// height swapped while the picture below it (`picture`) is turned by a quarter turn.

#include "platform/core/component.h"

namespace pellora {

class CameraBackgroundFrame : public pl::ComponentOf<CameraBackgroundFrame> {
    PL_COMPONENT("CameraBackgroundFrame");

  public:
    pl::Ref<pl::GameObject> picture;  // the turned picture: the feed's raw image

    // Sizes the rectangle after the picture has been turned this frame.
    void onLate() override;

    void remapRefs(const pl::RefRemap& remap) override { remap(picture); }
};

}  // namespace pellora
