/*
 * Converts the graphics gathered by the layout pass into draw items, keeping their order. Each
 * item first takes the colour, corners and canvas settings shared by all graphics, then the fields
 * of its widget kind; graphics that would show nothing are skipped along the way.
 */
#include "platform/ui/draw_list.h"

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/internal/ui_tree.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace pl {

std::vector<UiDrawItem> buildUiDrawList(Engine& engine) {
    std::vector<UiDrawItem> items;
    for (const ShownGraphic& shown : layOutAndCollectGraphics(engine)) {
        UiDrawItem item;
        item.color = shown.graphic->color;
        item.color.a *= shown.alpha;
        // The negated test also drops a NaN alpha, which `<= 0` would let through.
        if (!(item.color.a > 0)) continue;
        item.corners = shown.screenCorners();
        item.sortingOrder = shown.sortingOrder;
        item.behind3D = shown.behind3D;
        if (const auto* image = dynamic_cast<const Image*>(shown.graphic)) {
            // Kind and uv keep their defaults here: a picture showing the whole texture.
            item.texture = image->sprite;
        } else if (const auto* raw = dynamic_cast<const RawImage*>(shown.graphic)) {
            item.texture = raw->texture;
            item.uv = raw->uvRect;
        } else if (const auto* text = dynamic_cast<const Text*>(shown.graphic)) {
            if (text->text.empty()) continue;
            // Pixels per local unit along the text's vertical axis.
            const float unit = shown.localToWorld.transformVector({0, 1, 0}).length();
            item.kind = UiDrawItem::Kind::Text;
            item.text = text->text;
            // Size 20 at 1.5 pixels per unit becomes 30; the best-fit limits take the same factor,
            // so all three sizes stay in proportion.
            item.fontPixelSize = static_cast<float>(text->fontSize) * unit;
            item.alignment = text->alignment;
            item.bestFit = text->bestFit;
            item.bestFitMinPixelSize = static_cast<float>(text->bestFitMinSize) * unit;
            item.bestFitMaxPixelSize = static_cast<float>(text->bestFitMaxSize) * unit;
        } else {
            continue;  // a widget kind the renderer does not know
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace pl
