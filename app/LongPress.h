#pragma once
// A press held on a button: after `seconds` of real time the object's `onLongPress` bindings
// run, and the button's own click on the release that follows is swallowed. A short tap is the
// button's as before. The sound switch uses it for its music panel, which a grown-up finds and a
// child's quick taps do not open.

#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace pellora {

class LongPress : public pl::ComponentOf<LongPress>,
                  public pl::PointerDownHandler,
                  public pl::PointerUpHandler {
    PL_COMPONENT("LongPress");

  public:
    float seconds = 0.8f;       // how long a press must be held
    pl::UiEvent<> onLongPress;  // bindings run once per held press

    void onPointerDown(const pl::PointerEvent& e) override;
    void onPointerUp(const pl::PointerEvent& e) override;
    void onFrame() override;
    void onDisabled() override;

    void remapRefs(const pl::RefRemap& remap) override { onLongPress.remapRefs(remap); }

  private:
    void setClicks(bool on);

    bool holding_ = false;
    bool fired_ = false;
    bool swallowing_ = false;  // the button's clicks are off until the frame after the release
    double pressedAt_ = 0;
};

}  // namespace pellora
