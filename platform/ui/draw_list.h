#pragma once
// What the user interface draws this frame, as plain data for the renderer: one item per shown
// widget, in draw order (later items on top). The renderer draws pictures as textured quads and
// lays out the texts.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/ui/rect.h"
#include "platform/ui/text_anchor.h"

namespace pl {

class Engine;
class Texture;

struct UiDrawItem {
    enum class Kind { Picture, Text };

    Kind kind = Kind::Picture;
    // Screen pixels, origin bottom left: lower left, upper left, upper right, lower right (the
    // rectangle may be turned or scaled).
    std::array<Vec2, 4> corners;
    Color color;                       // tint, alpha already multiplied by the canvas groups
    std::shared_ptr<Texture> texture;  // pictures; null draws a plain rectangle of `color`
    Rect uv{0, 0, 1, 1};               // pictures: the part of the texture shown

    // Texts.
    std::string text;         // UTF-8
    float fontPixelSize = 0;  // the font size in screen pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;           // fit the text between the two sizes below
    float bestFitMinPixelSize = 0;  // screen pixels
    float bestFitMaxPixelSize = 0;  // screen pixels

    int sortingOrder = 0;   // of the canvas
    bool behind3D = false;  // the canvas draws before the 3D view
};

// Runs the layout pass, then lists every shown widget in draw order. Widgets wholly transparent
// and texts without characters are left out.
std::vector<UiDrawItem> buildUiDrawList(Engine& engine);

}  // namespace pl
