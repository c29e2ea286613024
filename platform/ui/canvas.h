#pragma once
// A screen-space overlay canvas: the root of a tree of user-interface rectangles, laid over the
// 3D view. Its rectangle covers the screen; one canvas unit is `scaleFactor()` screen pixels.
// Canvases draw in order of `sortingOrder` (lowest first), then in scene order; a canvas marked
// `drawBehind3D` (the camera-feed background) draws before the 3D view, below all others.
//
// The canvas's object needs a RectTransform (createCanvas makes both). A Canvas below another
// canvas's rectangle is an ordinary rectangle of that canvas (disabling it hides its subtree).

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace pl {

class Canvas final : public ComponentOf<Canvas> {
    PL_COMPONENT("Canvas");

  public:
    enum class ScaleMode {
        ConstantPixelSize,    // one canvas unit is `constantScaleFactor` pixels
        ScaleWithScreenSize,  // the reference resolution is stretched to the screen
    };

    ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
    float constantScaleFactor = 1;       // pixels per unit, ConstantPixelSize
    Vec2 referenceResolution{800, 600};  // units, ScaleWithScreenSize
    float matchWidthOrHeight = 0;        // 0 follow the width, 1 the height, between: blend
    int sortingOrder = 0;                // draw order among canvases, lowest first
    bool drawBehind3D = false;           // drawn before the 3D view instead of over it

    // Screen pixels per canvas unit: for ScaleWithScreenSize, 2 to the power of the blend (by
    // matchWidthOrHeight) of log2(screen width / reference width) and log2(screen height /
    // reference height).
    float scaleFactor() const;
    // The canvas's size in canvas units (the screen size divided by the scale factor).
    Vec2 size() const;
    // The screen size in pixels.
    Vec2 screenSize() const;
};

// Multiplies the opacity of everything below it and can switch off its pointer input.
class CanvasGroup final : public ComponentOf<CanvasGroup> {
    PL_COMPONENT("CanvasGroup");

  public:
    float alpha = 1;             // 0..1, multiplied into every widget below
    bool interactable = true;    // false: buttons and sliders below ignore the pointer
    bool blocksRaycasts = true;  // false: widgets below are not hit by the pointer
};

}  // namespace pl
