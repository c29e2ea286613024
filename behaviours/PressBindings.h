#pragma once
// Scene bindings for the press and the release of a control (a button held down, such as the
// bubble shooter's), alongside the control's own click. The release goes to the control that
// took the press, wherever the pointer is by then.

#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace pellora {

class PressBindings : public pl::ComponentOf<PressBindings>,
                      public pl::PointerDownHandler,
                      public pl::PointerUpHandler {
    PL_COMPONENT("PressBindings");

  public:
    pl::UiEvent<> onPress;    // called when the pointer goes down on the control
    pl::UiEvent<> onRelease;  // called when that pointer comes up

    void onPointerDown(const pl::PointerEvent& e) override;
    void onPointerUp(const pl::PointerEvent& e) override;
    void remapRefs(const pl::RefRemap& remap) override;
};

}  // namespace pellora
