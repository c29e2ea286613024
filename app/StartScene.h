#pragma once
// Scene controls: switch to the paint-colour scene "Garaj" or back to "SampleScene".

#include "platform/core/component.h"

namespace pellora {

class StartScene : public pl::ComponentOf<StartScene> {
    PL_COMPONENT("StartScene");

  public:
    void StartGarajeScene();
    void StartSampleScene();

    const pl::OperationTable& operations() const override;
};

}  // namespace pellora
