/*
 * Counts the objects with its tag on creation; itself included, a count above one means an earlier
 * canvas exists.
 */
#include "app/BannerCanvas.h"

#include "platform/core/engine.h"

namespace pellora {

void BannerCanvas::onCreated() {
    if (engine().findAllWithTag("bannerCanvas").size() > 1) {
        engine().destroy(gameObject());
        return;
    }
    engine().dontDestroyOnLoad(gameObject());
}

}  // namespace pellora
