/*
 * Copies a colour from the pressed button's picture to the body found by tag. Both ends are
 * checked before paintBody is called, so a missing one leaves the body as it was and logs a line.
 */
#include "behaviours/Buttons.h"

#include "behaviours/paint.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace pellora {

void Buttons::RenkDegistir(pl::GameObject* btn) {
    // 1. The body and its renderer.
    pl::GameObject* body = engine().findWithTag("body");
    if (!body) {
        log("Buttons: no object tagged body to paint");
        return;
    }
    // 2. Its main colour becomes the button picture's colour.
    const pl::Image* image = btn ? btn->getComponent<pl::Image>() : nullptr;
    // A null btn and a button without an Image both end here.
    if (!image) {
        log("Buttons: the pressed button has no picture to take the colour from");
        return;
    }
    paintBody(body, image->color, "Buttons");
}

const pl::OperationTable& Buttons::operations() const {
    static const pl::OperationTable table{pl::op("RenkDegistir", &Buttons::RenkDegistir)};
    return table;
}

}  // namespace pellora
