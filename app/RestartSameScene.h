#pragma once
// A scene control: reloads the active scene.

#include "platform/core/component.h"

namespace pellora {

class RestartSameScene : public pl::ComponentOf<RestartSameScene> {
    PL_COMPONENT("RestartSameScene");

  public:
    // Reloads the active scene by its build index.
    void Restart();

    const pl::OperationTable& operations() const override;
};

}  // namespace pellora
