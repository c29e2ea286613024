#pragma once
// The ball button of the play screen: a copy of the ball template (a Kuvvet with a physics
// body) pops out above the active creature, turned with the camera's heading so that its push
// along its right axis sends it across the screen; it bounces off on its own and pops when it
// touches the ground, or after 13 s.

#include "platform/core/component.h"

namespace pellora {

class BallLauncher : public pl::ComponentOf<BallLauncher> {
    PL_COMPONENT("BallLauncher");

  public:
    pl::Ref<pl::GameObject> ballTemplate;    // hidden; carries Kuvvet, a body and a collider
    pl::Ref<pl::GameObject> selectPlaneObj;  // its active creature is where the ball starts
    pl::Ref<pl::GameObject> cam;             // the view camera: its heading turns the ball
    float rise = 6;                          // scene units above the creature

    // One ball above the active creature, made later in this frame (Throw).
    void Launch();
    void Throw();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;
};

}  // namespace pellora
