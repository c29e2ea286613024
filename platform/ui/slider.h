#pragma once
// A slider: a value between minValue and maxValue, set by pressing or dragging along it. The
// optional fill and handle rectangles follow the value (the fill's far anchor, the handle's
// anchors); the pointer is measured along the handle's parent rectangle, else the fill's parent,
// else the slider's own rectangle.

#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace pl {

class RectTransform;

class Slider : public ComponentOf<Slider>, public PointerDownHandler, public PointerDragHandler {
    PL_COMPONENT("Slider");

  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;  // the value is rounded to whole numbers
    bool interactable = true;
    Ref<GameObject> fillRect;    // optional: the filled part
    Ref<GameObject> handleRect;  // optional: the knob
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Sets the value (clamped, rounded with wholeNumbers); calls onValueChanged if it changed.
    void setValue(float v);
    // The same without calling onValueChanged.
    void setValueWithoutNotify(float v);
    // The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // True when the pointer may move it: interactable, enabled, allowed by canvas groups.
    bool isInteractable() const;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;

    void remapRefs(const RefRemap& remap) override;

  private:
    bool horizontal() const;
    bool reversed() const;
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void followPointer(const PointerEvent& e);
    RectTransform* trackRect() const;

    float value_ = 0;
};

}  // namespace pl
