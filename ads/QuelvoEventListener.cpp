/*
 * Passes the enabling and disabling of its object on to the referenced manager, which logs them;
 * without a reference only the local line is written.
 */
#include "ads/QuelvoEventListener.h"

#include "ads/QuelvoAdManager.h"

namespace pellora {

void QuelvoEventListener::onEnabled() {
    log("CCC QuelvoEventListener enabled");
    if (quelvoM) quelvoM->BannerHandleAdOpened();
}

void QuelvoEventListener::onDisabled() {
    log("CCC QuelvoEventListener disabled");
    if (quelvoM) quelvoM->BannerHandleAdClosed();
}

void QuelvoEventListener::remapRefs(const pl::RefRemap& remap) {
    remap(quelvoM);
}

}  // namespace pellora
