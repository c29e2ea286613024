#pragma once
// The banner canvas (tag "bannerCanvas"), kept across scene loads; a copy from a reloaded scene
// removes itself. The in-house banner picture lives inside it.

#include "platform/core/component.h"

namespace pellora {

class BannerCanvas : public pl::ComponentOf<BannerCanvas> {
    PL_COMPONENT("BannerCanvas");

  public:
    void onCreated() override;
};

}  // namespace pellora
