#pragma once
// Paint buttons that do not remember: the object tagged "body" takes the colour of the pressed
// button's picture, opacity included. Nothing is stored.

#include "platform/core/component.h"

namespace pellora {

class Buttons : public pl::ComponentOf<Buttons> {
    PL_COMPONENT("Buttons");

  public:
    // Paints the body with the colour of the picture widget on `btn`.
    void RenkDegistir(pl::GameObject* btn);

    const pl::OperationTable& operations() const override;
};

}  // namespace pellora
