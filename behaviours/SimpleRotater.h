#pragma once
// A steady spin per physics step: Euler angles (XSpeed, YSpeed, ZSpeed) degrees about the
// object's own axes at every fixed step.

#include "platform/core/component.h"

namespace pellora::UB {

class SimpleRotater : public pl::ComponentOf<SimpleRotater> {
    PL_COMPONENT("SimpleRotater");

  public:
    float XSpeed = 0;  // degrees about the own X axis per physics step
    float YSpeed = 0;  // degrees about the own Y axis per physics step
    float ZSpeed = 0;  // degrees about the own Z axis per physics step

    // One step of the spin.
    void onFixedStep() override;
};

}  // namespace pellora::UB
