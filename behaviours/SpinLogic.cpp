/*
 * Polls the pointer every frame and derives the turn from the present axis value and the one
 * stored in the last drag frame.
 */
#include "behaviours/SpinLogic.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace pellora {

void SpinLogic::onFirstEnabled() {
    if (!engine().services().find<pl::Input>())
        log("SpinLogic: no input service; " + gameObject().name() + " does not turn");
}

void SpinLogic::onFrame() {
    const pl::Input* input = engine().services().find<pl::Input>();
    if (!input) return;
    if (input->getMouseButtonDown(0)) {
        f_difX = 0;
        return;
    }
    if (!input->getMouseButton(0)) return;
    const float a = input->getAxis("Mouse X");
    // A steady a of 0.5 leaves f_lastX at -0.5, so f_difX is |-0.5 - 0.5| = 1 and the object turns
    // by -1 degree; equal values turn nothing.
    f_difX = std::fabs(f_lastX - a);
    if (f_lastX < a) gameObject().rotate(pl::Vec3::up(), -f_difX);
    if (f_lastX > a) gameObject().rotate(pl::Vec3::up(), f_difX);
    f_lastX = -a;
}

}  // namespace pellora
