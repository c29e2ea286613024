#pragma once
// Scene bindings called each time the object is shown, in the first frame after it appeared
// (after every start-up step of that frame), so that a copy of a template can start its own
// effect: the burst copy of a collected jewel calls its Shockwave.Patlat this way.

#include "platform/core/component.h"
#include "platform/ui/ui_event.h"

namespace pellora {

class ShowBindings : public pl::ComponentOf<ShowBindings> {
    PL_COMPONENT("ShowBindings");

  public:
    pl::UiEvent<> onShown;  // called once per showing

    // Marks the showing.
    void onEnabled() override;
    // Calls the bindings once per showing.
    void onFrame() override;
    void remapRefs(const pl::RefRemap& remap) override { onShown.remapRefs(remap); }

  private:
    bool pending_ = false;
};

}  // namespace pellora
