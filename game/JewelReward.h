#pragma once
// The reward for a creature's jewels. When the last of the jewels the active creature can
// collect is gone, each of them adds its pending points (PuanManager.PuanArttir, 10 a jewel)
// and the scene's bindings run: the win picture shown and the first counter started on it,
// whose end offers the plain collect and the doubling by a rewarded ad.

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_event.h"

namespace pellora {

class JewelReward : public pl::ComponentOf<JewelReward> {
    PL_COMPONENT("JewelReward");

  public:
    pl::Ref<pl::GameObject> selectPlaneObj;  // the plane: its active creature's jewels
    pl::Ref<pl::GameObject> sceneObj;        // carries the PuanManager
    pl::UiEvent<> onAllCollected;            // after the pending points are added

    // Watches the active creature's jewels.
    void onFrame() override;

    void remapRefs(const pl::RefRemap& remap) override;

  private:
    bool paid_ = true;  // the jewels now watched are paid for (none yet)
};

}  // namespace pellora
