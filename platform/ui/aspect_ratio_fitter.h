#pragma once
// Keeps a rectangle at a width-to-height ratio, applied by the layout pass each frame.

#include "platform/core/component.h"

namespace pl {

class AspectRatioFitter final : public ComponentOf<AspectRatioFitter> {
    PL_COMPONENT("AspectRatioFitter");

  public:
    enum class AspectMode {
        None,                 // leaves the rectangle alone
        WidthControlsHeight,  // height = width / aspectRatio
        HeightControlsWidth,  // width = height * aspectRatio
        FitInParent,          // as large as fits inside the parent, centred
        EnvelopeParent,       // as small as covers the parent, centred
    };

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1;  // width / height; values below 0.001 count as 0.001

    // Resizes the rectangle on this object now.
    void apply();
};

}  // namespace pl
