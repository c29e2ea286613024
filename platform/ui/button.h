#pragma once
// A button: a click (press and release over it) calls its onClick bindings and callbacks.

#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace pl {

class Button : public ComponentOf<Button>,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
    PL_COMPONENT("Button");

  public:
    bool interactable = true;
    UiEvent<> onClick;

    // True when clicks count: interactable, enabled, and no canvas group above forbids it.
    bool isInteractable() const;
    // True between a press on the button and its release.
    bool isPressed() const { return pressed_; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;

    void remapRefs(const RefRemap& remap) override { onClick.remapRefs(remap); }

  private:
    bool pressed_ = false;
};

}  // namespace pl
