#pragma once
// A bobbing object. At every physics step an offset, which runs back and forth between -A and A
// by `speed` per step, is added to the object's height: the offset is a vertical speed, not a
// displacement from a rest height, so the object swings between its start height and a top.

#include "platform/core/component.h"

namespace pellora {

class UpDownObject : public pl::ComponentOf<UpDownObject> {
    PL_COMPONENT("UpDownObject");

  public:
    float speed = 0;               // change of the offset per physics step
    float ToplanacakPozisyon = 0;  // the offset added to the height at every physics step
    float PozisyonGenligi = 10;    // A: the offset stays within [-A, A]
    bool reverse = false;          // true while the offset grows; set true when first enabled

    // The offset starts growing.
    void onFirstEnabled() override;
    // One step of the offset, then the height.
    void onFixedStep() override;
};

}  // namespace pellora
