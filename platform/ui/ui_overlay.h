#pragma once
// Hands the user interface to the renderer: the draw list turned into overlay layers, one per
// run of widgets of the same canvas order. Set it as the renderer's overlay source:
//   glRenderer.setOverlaySource(pl::fillUiOverlay);

#include <vector>

#include "platform/render/overlay.h"
#include "platform/ui/draw_list.h"

namespace pl {

class Engine;

// Appends the engine's user interface for this frame to `frame`.
void fillUiOverlay(Engine& engine, OverlayFrame& frame);

// Appends `items` (in draw order) to `frame` as overlay layers. A text is laid out in the
// upright box around its rectangle; best-fit texts get the largest size between their limits
// that keeps one line inside the box by a rough glyph measure.
void appendUiOverlay(const std::vector<UiDrawItem>& items, OverlayFrame& frame);

}  // namespace pl
