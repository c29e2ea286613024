#pragma once
// Enlarges or shrinks the object it sits on: by the enlarge and shrink buttons in fixed steps,
// or by a two-finger pinch measured from the fingers' distance when the pinch began.
//
// Shrinking stops at one step: a press that would bring any axis below `scaleratio` leaves the
// scale as it is, so the object never passes through zero and turns inside out. A pinch that
// begins with both fingers on one point has no distance to measure from and scales nothing
// until a pinch begins with the fingers apart.

#include "platform/core/component.h"
#include "platform/math/vec.h"

namespace pellora {

class Buyut : public pl::ComponentOf<Buyut> {
    PL_COMPONENT("Buyut");

  public:
    float initialFingersDistance = 0;  // screen pixels between the fingers as the pinch began
    pl::Vec3 initialScale;             // the local scale as the pinch began
    float scaleratio = 0.09f;          // the buttons' step

    // The enlarge button: one step more on every axis.
    void BuyutObj();
    // The shrink button: one step less on every axis, never below one step.
    void KucultObj();
    // The pinch.
    void onFrame() override;

    const pl::OperationTable& operations() const override;
};

}  // namespace pellora
