#pragma once
// Self-removal: the object destroys itself in the first frame in which more than 10 seconds of
// game time have been counted. Only frames in which the object is active count. (The class keeps
// its given name; the removal itself goes through Engine::destroy.)

#include "platform/core/component.h"

namespace pellora {

class Destroy : public pl::ComponentOf<Destroy> {
    PL_COMPONENT("Destroy");

  public:
    float saniye = 0;             // game seconds counted since the first frame
    float SayacsaniyeMemory = 0;  // the mark from which the 10 seconds are counted
    float SayacsaniyeFark = 0;    // seconds since the mark

    // Counts the frame and removes the object once the 10 seconds are over.
    void onFrame() override;
};

}  // namespace pellora
