/*
 * Resizes one rectangle until its width divided by its height equals the ratio. The two "controls"
 * modes read one side of the current rectangle and set the other, while the two parent modes
 * overwrite anchors, size and position from the parent's size.
 */
#include "platform/ui/aspect_ratio_fitter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"

namespace pl {

void AspectRatioFitter::apply() {
    auto* rt = getComponent<RectTransform>();
    if (!rt || aspectMode == AspectMode::None) return;
    // A NaN or infinite ratio counts as 1, and the lower bound keeps the divisions below away from
    // zero.
    const float ratio = std::isfinite(aspectRatio) ? std::max(aspectRatio, 0.001f) : 1.0f;
    switch (aspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            rt->setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rt->rect().width / ratio);
            return;
        case AspectMode::HeightControlsWidth:
            rt->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal,
                                          rt->rect().height * ratio);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Stretched over the parent, then shrunk (fit) or grown (envelope) along one axis.
            const Vec2 parent = rt->parentSize();
            const bool parentWider = parent.y * ratio < parent.x;
            const bool fit = aspectMode == AspectMode::FitInParent;
            Vec2 delta{0, 0};
            // For a 200 x 100 parent and ratio 1, fitting gives delta.x = -100 (100 x 100) and
            // enveloping gives delta.y = 100 (200 x 200).
            if (parentWider != fit)
                delta.y = parent.x / ratio - parent.y;
            else
                delta.x = parent.y * ratio - parent.x;
            rt->setAnchors({0, 0}, {1, 1});
            rt->setSizeDelta(delta);
            rt->setAnchoredPosition({0, 0});
            return;
        }
    }
}

}  // namespace pl
