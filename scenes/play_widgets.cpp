/*
 * Turns a Place, a plain record of anchors, pivot, offset and size, into ready interface objects.
 * The helpers stack: uiBox makes the rectangle, uiImage and uiText add a component to such a box,
 * and uiButton joins an image with a text child. They return references to what they made, so
 * callers adjust colours or touch handling afterwards.
 */
#include "scenes/play_widgets.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_objects.h"

namespace pellora::play {

Place at(float x, float y, pl::Vec2 offset, pl::Vec2 size) {
    Place p;
    p.anchorMin = p.anchorMax = {x, y};
    p.position = offset;
    p.size = size;
    return p;
}

Place fill(float inset) {
    Place p;
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 1};
    // With the anchors at opposite corners, size is added to the parent's own: fill(20) gives -40
    // on both axes, 20 off every side around the centred pivot.
    p.size = {-2 * inset, -2 * inset};
    return p;
}

pl::RectTransform& uiBox(pl::Engine& e, const std::string& name, pl::GameObject& parent,
                         const Place& place) {
    pl::RectTransform& rt = pl::createUiObject(e, name, parent);
    rt.setPlacement(place.anchorMin, place.anchorMax, place.pivot, place.size, place.position);
    return rt;
}

pl::Image& uiImage(pl::Engine& e, const std::string& name, pl::GameObject& parent,
                   const Place& place, pl::Color color) {
    pl::Image& img = uiBox(e, name, parent, place).gameObject().addComponent<pl::Image>();
    img.color = color;
    return img;
}

pl::Text& uiText(pl::Engine& e, const std::string& name, pl::GameObject& parent,
                 const std::string& text, int fontSize, const Place& place) {
    pl::Text& t = uiBox(e, name, parent, place).gameObject().addComponent<pl::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = pl::TextAnchor::MiddleCenter;
    t.color = colors::kText;
    // A text takes no touches, so a label never blocks the button beneath it.
    t.raycastTarget = false;
    return t;
}

pl::Button& uiButton(pl::Engine& e, const std::string& name, pl::GameObject& parent,
                     const Place& place, const std::string& label, pl::Color color) {
    pl::Image& img = uiImage(e, name, parent, place, color);
    pl::GameObject& o = img.gameObject();
    pl::Button& b = o.addComponent<pl::Button>();
    // Labels as large as a child reads at a glance: two fifths of a point-anchored button's
    // height, within limits; stretched buttons keep the common size.
    const bool pointAnchored = place.anchorMin == place.anchorMax;
    // A height of 130 gives 52; 60 gives 24, raised to 32; 200 gives 80, lowered to 72.
    const int fontSize =
        pointAnchored ? std::clamp(static_cast<int>(place.size.y * 0.4f), 32, 72) : 40;
    // An empty label adds no child, which leaves child 0 free for the caller's own first child.
    if (!label.empty()) uiText(e, "Label", o, label, fontSize).color = colors::kDarkText;
    return b;
}

void bindClick(pl::Button& button, pl::GameObject& target, const std::string& operation,
               pl::Value argument) {
    // The operation is stored as text, so the compiler does not catch a renamed component or
    // method here.
    button.onClick.bindings.push_back({target.ref(), operation, std::move(argument), false});
}

}  // namespace pellora::play
