#include "view/CameraBackgroundFrame.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace pellora {

void CameraBackgroundFrame::onLate() {
    auto* rect = getComponent<pl::RectTransform>();
    if (!rect) return;
    const pl::Vec2 parent = rect->parentSize();
    bool quarter = false;
    if (picture) {
        // The turn about the axis facing the viewer, whatever Euler angles made it.
        const pl::Vec3 right = picture->localRotation() * pl::Vec3::right();
        quarter = std::fabs(right.y) > std::fabs(right.x);
    }
    rect->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->setAnchoredPosition({0, 0});
    rect->setSizeDelta(quarter ? pl::Vec2{parent.y, parent.x} : parent);
}

}  // namespace pellora
