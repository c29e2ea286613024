/*
 * Derives the canvas's size in its own units by dividing the screen, held to at least 1 pixel each
 * way, by the current mode's scale factor.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace pl {

Vec2 Canvas::screenSize() const {
    const Screen& s = engine().screen();
    return {static_cast<float>(std::max(1, s.width)), static_cast<float>(std::max(1, s.height))};
}

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) return 1.0f;
    const Vec2 screen = screenSize();
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: twice the width and half the height give 1
    // and -1, so a match of 0.5 yields scale 1.
    const float blend = logW + (logH - logW) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(blend);
}

Vec2 Canvas::size() const {
    return screenSize() / scaleFactor();
}

}  // namespace pl
