#include "behaviours/Destroy.h"

#include "platform/core/engine.h"

namespace pellora {

namespace {
constexpr float kLifetimeSeconds = 10;
}

void Destroy::onFrame() {
    saniye += time().deltaTime();
    SayacsaniyeFark = saniye - SayacsaniyeMemory;
    if (SayacsaniyeFark > kLifetimeSeconds) {
        // The engine's destroy, not this class: the object goes at the end of the frame.
        engine().destroy(gameObject());
        SayacsaniyeMemory = saniye;
    }
}

}  // namespace pellora
