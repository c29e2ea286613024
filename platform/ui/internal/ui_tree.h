#pragma once
// Walks of the user-interface trees: canvases in draw order, the widgets they show, the layout
// pass and hit testing. Shared by the event system and the draw list.

#include <array>
#include <vector>

#include "platform/math/mat4.h"
#include "platform/ui/rect.h"

namespace pl {

class Canvas;
class Engine;
class GameObject;
class Graphic;
class RectTransform;

// A widget as it will be drawn this frame.
struct ShownGraphic {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    float alpha = 1;             // product of the canvas groups above
    bool blocksRaycasts = true;  // no canvas group above turns pointer input off
    int sortingOrder = 0;        // of its canvas
    bool behind3D = false;       // its canvas draws before the 3D view
    Mat4 localToWorld;           // the rectangle's placement (world = screen pixels)
    Rect localRect;              // the rectangle in its own units

    // Corners in screen pixels: lower left, upper left, upper right, lower right.
    std::array<Vec2, 4> screenCorners() const;
};

// Shown, enabled root canvases in draw order: those drawn behind the 3D view first, then by
// sortingOrder (lowest first), then scene order.
std::vector<Canvas*> shownRootCanvases(const Engine& engine);

// The layout pass: writes every shown rectangle's placement, applies aspect-ratio fitters and
// grid layouts, parents before children.
void updateUiLayout(Engine& engine);

// The layout pass, then every shown, enabled widget in draw order: canvases as above, each
// canvas's tree in hierarchy order (parents before children, children in order). Later entries
// draw on top.
std::vector<ShownGraphic> layOutAndCollectGraphics(Engine& engine);

// The top-most widget whose rectangle holds screen point `p` and that takes pointer input
// (raycastTarget, no canvas group blocking), or null.
GameObject* raycastUi(const std::vector<ShownGraphic>& drawOrder, Vec2 p);

// False when an enabled canvas group on `object` or above is not interactable.
bool interactableInGroups(const GameObject& object);

}  // namespace pl
