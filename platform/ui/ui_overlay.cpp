/*
 * Translates the draw list into the renderer's overlay types. fillUiOverlay builds the list and
 * appendUiOverlay walks it in order, opening layers as needed and turning each item into an
 * OverlayText or an OverlayQuad. Items are never reordered, so later ones stay on top.
 */
#include "platform/ui/ui_overlay.h"

#include <algorithm>

#include "platform/ui/internal/utf8.h"

namespace pl {

namespace {

// The anchor fractions are 0, 0.5 or 1, and the limits lie halfway between them, so no exact float
// comparison is needed.
TextAlign alignFor(float fraction) {
    if (fraction < 0.25f) return TextAlign::Start;
    if (fraction > 0.75f) return TextAlign::End;
    return TextAlign::Middle;
}

// A rough single-line fit: glyphs about 0.55 em wide, lines 1.2 em high.
float bestFitSize(const UiDrawItem& item, float width, float height) {
    // An empty text counts as one glyph, which keeps the division below away from zero.
    const auto glyphs = static_cast<float>(std::max<std::size_t>(1, decodeUtf8(item.text).size()));
    // With 10 glyphs in a box 110 wide and 36 high, the height allows 36 / 1.2 = 30 and the width
    // 110 / 5.5 = 20, so the size is 20 unless the maximum is lower.
    float size = std::min({item.bestFitMaxPixelSize, height / 1.2f, width / (0.55f * glyphs)});
    // The minimum is applied last and wins, so a long text may run past its box.
    size = std::max(size, item.bestFitMinPixelSize);
    return size > 0 ? size : item.fontPixelSize;
}

OverlayText textFor(const UiDrawItem& item) {
    OverlayText t;
    float x0 = item.corners[0].x, x1 = x0, y0 = item.corners[0].y, y1 = y0;
    for (const Vec2& c : item.corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    t.text = item.text;
    t.x = x0;
    t.y = y0;
    t.width = x1 - x0;
    t.height = y1 - y0;
    t.fontSize = item.bestFit ? bestFitSize(item, t.width, t.height) : item.fontPixelSize;
    t.color = item.color;
    t.horizontal = alignFor(horizontalFraction(item.alignment));
    t.vertical = alignFor(verticalFractionFromTop(item.alignment));
    return t;
}

OverlayQuad quadFor(const UiDrawItem& item) {
    OverlayQuad q;
    // The overlay goes round the other way: lower left, lower right, upper right, upper left.
    q.corners[0] = item.corners[0];
    q.corners[1] = item.corners[3];
    q.corners[2] = item.corners[2];
    q.corners[3] = item.corners[1];
    q.uvRect = {item.uv.x, item.uv.y, item.uv.x + item.uv.width, item.uv.y + item.uv.height};
    q.color = item.color;
    q.texture = item.texture;
    return q;
}

}  // namespace

void appendUiOverlay(const std::vector<UiDrawItem>& items, OverlayFrame& frame) {
    OverlayLayer* layer = nullptr;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UiDrawItem& item = items[i];
        // Only neighbours are compared: orders 0, 0, 1, 0 give three layers, not two, which
        // preserves the draw order.
        const bool sameRun = i > 0 && items[i - 1].sortingOrder == item.sortingOrder &&
                             items[i - 1].behind3D == item.behind3D;
        if (!layer || !sameRun) layer = &frame.addLayer(item.sortingOrder, item.behind3D);
        if (item.kind == UiDrawItem::Kind::Text)
            layer->add(textFor(item));
        else
            layer->add(quadFor(item));
    }
}

void fillUiOverlay(Engine& engine, OverlayFrame& frame) {
    appendUiOverlay(buildUiDrawList(engine), frame);
}

}  // namespace pl
