#pragma once
// What the user interface hands the renderer each frame: layers of flat items in screen pixels
// (origin bottom left), drawn in order over the 3D view. A layer marked `behind3D` (the
// camera-feed canvas) is drawn before the 3D cameras; the others after them, lowest
// `sortOrder` first. Within a layer, items draw in the order given.

#include <memory>
#include <string>
#include <vector>

#include "platform/math/vec.h"

namespace pl {

class Texture;

// A picture (or plain colour) on a quadrilateral, e.g. a rotated rectangle.
struct OverlayQuad {
    // Screen pixels of the picture's bottom-left, bottom-right, top-right and top-left corners.
    Vec2 corners[4];
    // The part of the picture shown: (u0, v0) bottom left to (u1, v1) top right, v up.
    Vec4 uvRect{0, 0, 1, 1};
    Color color = Color::white();  // tint, alpha included (the widget's opacity folded in)
    std::shared_ptr<const Texture> texture;  // null: plain `color`

    // An upright rectangle from (x, y) with size (w, h).
    static OverlayQuad rect(float x, float y, float w, float h, Color c,
                            std::shared_ptr<const Texture> t = nullptr);
};

enum class TextAlign { Start, Middle, End };

// A text in a rectangle, laid out by the renderer's font (DejaVu Sans).
struct OverlayText {
    std::string text;                           // UTF-8
    float x = 0, y = 0, width = 0, height = 0;  // the box, screen pixels, (x, y) bottom left
    float fontSize = 32;                        // pixels per em
    bool bold = false;
    Color color = Color::black();
    TextAlign horizontal = TextAlign::Start;
    TextAlign vertical = TextAlign::Start;  // Start: top of the box
    bool wrap = true;                       // break lines at spaces to fit the width
    float lineSpacing = 1.0f;               // multiple of the font's line height
};

struct OverlayItem {
    enum class Kind { Quad, Text } kind = Kind::Quad;
    OverlayQuad quad;
    OverlayText text;
};

struct OverlayLayer {
    bool behind3D = false;
    int sortOrder = 0;
    std::vector<OverlayItem> items;

    void add(OverlayQuad q) { items.push_back({OverlayItem::Kind::Quad, std::move(q), {}}); }
    void add(OverlayText t) { items.push_back({OverlayItem::Kind::Text, {}, std::move(t)}); }
};

struct OverlayFrame {
    std::vector<OverlayLayer> layers;
    void clear() { layers.clear(); }
    OverlayLayer& addLayer(int sortOrder, bool behind3D = false) {
        layers.push_back({behind3D, sortOrder, {}});
        return layers.back();
    }
};

inline OverlayQuad OverlayQuad::rect(float x, float y, float w, float h, Color c,
                                     std::shared_ptr<const Texture> t) {
    OverlayQuad q;
    q.corners[0] = {x, y};
    q.corners[1] = {x + w, y};
    q.corners[2] = {x + w, y + h};
    q.corners[3] = {x, y + h};
    q.color = c;
    q.texture = std::move(t);
    return q;
}

}  // namespace pl
