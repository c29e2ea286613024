#pragma once
// Picture widgets: Image shows a sprite (or a plain rectangle of its colour without one),
// RawImage shows any texture through a window of texture coordinates.

#include <memory>

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect.h"

namespace pl {

class Image : public ComponentOf<Image, Graphic> {
    PL_COMPONENT("Image");

  public:
    std::shared_ptr<Texture> sprite;  // null: a plain rectangle of `color`
};

class RawImage : public ComponentOf<RawImage, Graphic> {
    PL_COMPONENT("RawImage");

  public:
    std::shared_ptr<Texture> texture;  // null: a plain rectangle of `color`
    Rect uvRect{0, 0, 1, 1};           // the part of the texture shown, in texture units
};

}  // namespace pl
