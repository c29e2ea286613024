#pragma once
// Widgets that draw: a colour with opacity, and whether the pointer can hit them. A widget draws
// and takes pointer input only while it is enabled, its object is shown and the object has a
// RectTransform under a shown canvas.

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace pl {

class Graphic : public Component {
  public:
    Color color = Color::white();  // tint; alpha is the opacity
    bool raycastTarget = true;     // the pointer hits this widget's rectangle
};

}  // namespace pl
