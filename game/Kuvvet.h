#pragma once
// A small thrown object: pushed along its own right axis when it starts, it spins, pulses in
// height with a swing that narrows toward its start height, and removes itself after 13 s or when
// it touches the ground (a trigger tagged "ground").

#include "platform/core/component.h"

namespace pellora {

class Kuvvet : public pl::ComponentOf<Kuvvet> {
    PL_COMPONENT("Kuvvet");

  public:
    float rotationsPerMinute = 10;  // spin about the own y axis, turns per minute
    float yanipSonmeHizi = 0;       // height change per frame of the pulse
    float defaultx = 0;             // local scale x at start
    float m_Transparancy_y = 0;     // the current local scale y
    float defaulty = 0;             // local scale y at start: the pulse's reference
    float defaultmax = 0;           // upper pulse factor
    float defaultmin = 0;           // lower pulse factor
    float defaultz = 0;             // local scale z at start
    bool renkKoyulty = true;        // the pulse is growing

    // Draws the pulse, pushes the body, schedules YokEt in 13 s, reads the scale.
    void onFirstEnabled() override;
    // Spin and one pulse step.
    void onFrame() override;
    // Ground contact ends it at once.
    void onTriggerBegin(const pl::TriggerContact& contact) override;
    // Destroys the object.
    void YokEt();

    const pl::OperationTable& operations() const override;
};

}  // namespace pellora
