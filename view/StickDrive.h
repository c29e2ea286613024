#pragma once
// An object driven by two on-screen sticks, as the garage's car is: the stick whose knob moves
// sideways only ("yatay") turns it, the one whose knob moves up and down only ("dikey") drives
// it forward and back, within `range` of where it started. A full push of a stick (a reading of
// a third) turns `turnDegrees` or drives `speed` units a second.

#include "platform/core/component.h"

namespace pellora {

class StickDrive : public pl::ComponentOf<StickDrive> {
    PL_COMPONENT("StickDrive");

  public:
    pl::Ref<pl::GameObject> steer;  // its VirtualJoystick's Horizontal() turns
    pl::Ref<pl::GameObject> drive;  // its VirtualJoystick's Vertical() drives
    float turnDegrees = 90;         // a second, at a full push
    float speed = 3;                // units a second, at a full push
    float range = 3;                // how far from its start it may go

    void onFirstEnabled() override;
    void onFrame() override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    pl::Vec3 start_;
};

}  // namespace pellora
