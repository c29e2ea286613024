#pragma once
// A text widget: UTF-8 text laid out in its rectangle. It stores what to show; the renderer
// lays out and draws the glyphs.

#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"

namespace pl {

class Text : public ComponentOf<Text, Graphic> {
    PL_COMPONENT("Text");

  public:
    Text() { color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1); }

    std::string text;   // UTF-8
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;     // shrink or grow to fill the rectangle
    int bestFitMinSize = 10;  // canvas units, with bestFit
    int bestFitMaxSize = 40;  // canvas units, with bestFit
};

}  // namespace pl
