#pragma once
// The follow view of the play screen: a control switches a second camera on and off that
// chases the creature shown on the placement plane (CameraFollowController), drawing over the
// main view while it is on. It follows whichever creature is shown and goes off when none is.

#include "platform/core/component.h"

namespace pellora {

class FollowViewSwitch : public pl::ComponentOf<FollowViewSwitch> {
    PL_COMPONENT("FollowViewSwitch");

  public:
    pl::Ref<pl::GameObject>
        followCamera;                     // a Camera with a CameraFollowController; hidden when off
    pl::Ref<pl::GameObject> selectplane;  // the placement plane; its shown creature is followed

    // On when off, off when on.
    void Toggle();
    // Starts following the shown creature, from the point it heads for; logged when none.
    void On();
    void Off();
    bool isOn() const { return on_; }

    // Keeps the target on the shown creature; off when there is none.
    void onFrame() override;

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override {
        remap(followCamera);
        remap(selectplane);
    }

  private:
    // The first shown creature on the plane, or null.
    pl::GameObject* shownCreature() const;

    bool on_ = false;
};

}  // namespace pellora
