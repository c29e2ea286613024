#pragma once
// Reports the in-house banner's showing and hiding in the log: it sits on the banner picture
// and tells QuelvoAdManager when that object is enabled or disabled.

#include "platform/core/component.h"

namespace pellora {

class QuelvoAdManager;

class QuelvoEventListener : public pl::ComponentOf<QuelvoEventListener> {
    PL_COMPONENT("QuelvoEventListener");

  public:
    pl::Ref<QuelvoAdManager> quelvoM;  // set in the scene

    void onEnabled() override;
    void onDisabled() override;
    void remapRefs(const pl::RefRemap& remap) override;
};

}  // namespace pellora
