#pragma once
// Shorthands the play screen's builders use for rectangles, pictures, texts and buttons.

#include <string>

#include "platform/core/value.h"
#include "platform/math/vec.h"

namespace pl {
class Button;
class Engine;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace pl

namespace pellora::play {

// Where a rectangle sits in its parent: anchors (fractions of the parent), pivot, anchored
// position and size in canvas units.
struct Place {
    pl::Vec2 anchorMin{0.5f, 0.5f};
    pl::Vec2 anchorMax{0.5f, 0.5f};
    pl::Vec2 pivot{0.5f, 0.5f};
    pl::Vec2 position;
    pl::Vec2 size{100, 100};
};

// A rectangle anchored at one point of its parent (x, y fractions), centred there plus `offset`.
Place at(float x, float y, pl::Vec2 offset, pl::Vec2 size);
// A rectangle covering its parent, inset by `inset` on every side.
Place fill(float inset = 0);

// A new shown rectangle under `parent`.
pl::RectTransform& uiBox(pl::Engine& e, const std::string& name, pl::GameObject& parent,
                         const Place& place);
// A rectangle with an image of `color`.
pl::Image& uiImage(pl::Engine& e, const std::string& name, pl::GameObject& parent,
                   const Place& place, pl::Color color);
// A text filling `parent` (or placed), centred.
pl::Text& uiText(pl::Engine& e, const std::string& name, pl::GameObject& parent,
                 const std::string& text, int fontSize, const Place& place = fill());
// A button: an image of `color` with a centred label child "Label" (child 0).
pl::Button& uiButton(pl::Engine& e, const std::string& name, pl::GameObject& parent,
                     const Place& place, const std::string& label, pl::Color color);
// Adds a click binding: `operation` ("Component.Operation" or "GameObject.SetActive") on
// `target` with `argument`.
void bindClick(pl::Button& button, pl::GameObject& target, const std::string& operation,
               pl::Value argument = {});

// Colours of the play screen.
namespace colors {
inline constexpr pl::Color kPanel{0.08f, 0.12f, 0.22f, 0.82f};
inline constexpr pl::Color kButton{0.99f, 0.73f, 0.18f, 1};
inline constexpr pl::Color kButtonAlt{0.27f, 0.67f, 0.96f, 1};
inline constexpr pl::Color kDanger{0.93f, 0.33f, 0.31f, 1};
inline constexpr pl::Color kLock{0.05f, 0.05f, 0.1f, 0.72f};
inline constexpr pl::Color kText{1, 1, 1, 1};
inline constexpr pl::Color kDarkText{0.12f, 0.12f, 0.16f, 1};
inline constexpr pl::Color kCoin{1.0f, 0.84f, 0.2f, 1};
}  // namespace colors

}  // namespace pellora::play
