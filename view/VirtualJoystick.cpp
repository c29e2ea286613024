#include "view/VirtualJoystick.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace pellora {

namespace {
float axis(pl::Engine& engine, const char* name) {
    const auto* input = engine.services().find<pl::Input>();
    return input ? input->getAxis(name) / 3.0f : 0.0f;
}
}  // namespace

float VirtualJoystick::Horizontal() const {
    return axis(engine(), "Horizontal");
}

float VirtualJoystick::Vertical() const {
    return axis(engine(), "Vertical");
}

}  // namespace pellora
