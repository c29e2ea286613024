#pragma once
// The bubble shooter. While the shoot button is held, a salvo of eight bubbles leaves the muzzle
// every half second, each turned a random way and of a random size, and the button's sound
// changes pitch after each bubble. The colour buttons recolour the material all bubbles share;
// the clear button removes every bubble.
//
// The next salvo time moves on from its own previous value, not from the clock: after a release,
// holding again fires one salvo per frame until it has caught up, then one every half second.

#include <memory>

#include "platform/core/component.h"

namespace pl {
class Material;
}

namespace pellora {

class Turret : public pl::ComponentOf<Turret> {
    PL_COMPONENT("Turret");

  public:
    pl::Ref<pl::GameObject> bulletPrefab;  // template of one bubble (tag "bubble"), kept hidden
    pl::Ref<pl::GameObject> bubbleButton;  // the shoot button; carries the audio source
    std::shared_ptr<pl::Material> mtrl;    // the material all bubbles share: their colour
    pl::Ref<pl::GameObject> firePoint;     // the muzzle: bubbles start at its place and turn
    float next_spawn_time = 0;             // game seconds: earliest time of the next salvo
    bool pressed = false;                  // the shoot button is held

    // The first salvo is due half a second from now.
    void onFirstEnabled() override;
    // A salvo of eight when held and due.
    void onFrame() override;

    // Press and release of the shoot button.
    void PressedTrue();
    void PressedFalse();
    // The bubbles' material takes the colour of the picture widget on `prfb`.
    void BubbleChange(pl::GameObject* prfb);
    // Destroys every object tagged "bubble".
    void DestroyAllBubbles();
    // Makes one bubble at the muzzle, turned a random way, scaled by a random 0.2 to 1.
    void Shoot();
    // The audio source on `go` takes a random pitch in [0.6, 1.1].
    void ChangePitch(pl::GameObject* go);

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;
};

}  // namespace pellora
