/*
 * Holds a value, shows it through the anchors of the fill and handle objects, and changes it by
 * pointer. A press or drag is projected onto the track and becomes a fraction, which
 * setNormalizedValue() maps to the value range. Changes made through the setters meet in set(),
 * which clamps, stores, redraws and then notifies.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/internal/ui_tree.h"
#include "platform/ui/rect_transform.h"

namespace pl {

bool Slider::horizontal() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft;
}

bool Slider::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Must come before the clamp, since std::clamp lets NaN through. Infinities also become the
    // lower bound.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

// Also works with the limits swapped: from 10 down to 0, value 4 gives 0.6. An empty range gives 0
// instead of dividing by zero.
float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    return range != 0 ? std::clamp((value_ - minValue) / range, 0.0f, 1.0f) : 0.0f;
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

// Gates pointer input only; the value setters work regardless.
bool Slider::isInteractable() const {
    return interactable && isActiveAndEnabled() && interactableInGroups(gameObject());
}

void Slider::set(float v, bool notify) {
    const float next = clampValue(v);
    // Compared after clamping, so dragging on past an end does not notify again. The visuals are
    // refreshed even without a change, as the limits or direction may differ since the last call.
    const bool changed = next != value_;
    value_ = next;
    updateVisuals();
    if (changed && notify)
        onValueChanged.invoke(engine(), "Slider on " + gameObject().name(), value_);
}

void Slider::updateVisuals() {
    const float t = reversed() ? 1 - normalizedValue() : normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    auto along = [axis](Vec2 v, float f) {
        (axis == 0 ? v.x : v.y) = f;
        return v;
    };
    if (GameObject* fill = fillRect.get())
        if (auto* rt = fill->getComponent<RectTransform>()) {
            // A reversed fill grows from the far end: value fraction 0.3 gives t = 0.7, a fill
            // from 0.7 to 1 and the handle at 0.7. Anchors across the axis keep their values.
            if (reversed())
                rt->setAnchors(along(rt->anchorMin(), t), along(rt->anchorMax(), 1));
            else
                rt->setAnchors(along(rt->anchorMin(), 0), along(rt->anchorMax(), t));
        }
    if (GameObject* handle = handleRect.get())
        if (auto* rt = handle->getComponent<RectTransform>())
            rt->setAnchors(along(rt->anchorMin(), t), along(rt->anchorMax(), t));
}

// The part's parent is the track because the part's anchors are fractions of that rectangle. The
// handle's parent is preferred, then the fill's, then the slider's own rectangle, which may be
// null.
RectTransform* Slider::trackRect() const {
    for (const Ref<GameObject>* part : {&handleRect, &fillRect})
        if (GameObject* o = part->get())
            if (GameObject* p = o->parent())
                if (auto* rt = p->getComponent<RectTransform>()) return rt;
    return getComponent<RectTransform>();
}

void Slider::followPointer(const PointerEvent& e) {
    if (!isInteractable()) return;
    RectTransform* track = trackRect();
    Vec2 local;
    if (!track || !track->screenPointToLocalPoint(e.position, e.pressEventCamera, local)) return;
    const Rect r = track->rect();
    const float extent = horizontal() ? r.width : r.height;
    if (extent == 0) return;
    float t = horizontal() ? (local.x - r.x) / r.width : (local.y - r.y) / r.height;
    t = std::clamp(t, 0.0f, 1.0f);
    // Undoes the flip made in updateVisuals(), so the handle lands under the pointer. On a track
    // from -100 to 100, local x 50 gives 0.75, or 0.25 when reversed.
    setNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    followPointer(e);
}

void Slider::onPointerDrag(const PointerEvent& e) {
    followPointer(e);
}

void Slider::remapRefs(const RefRemap& remap) {
    remap(fillRect);
    remap(handleRect);
    onValueChanged.remapRefs(remap);
}

}  // namespace pl
