/*
 * Fires salvos from onFrame while the pressed flag is set and the salvo time has passed. The
 * button operations only set or clear that flag, so a press released before the next onFrame fires
 * nothing. Each bubble is a copy of the hidden template, placed by turning the muzzle first and
 * then copying its world position and rotation.
 */
#include "behaviours/Turret.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/ui/image.h"

namespace pellora {

namespace {
constexpr float kSalvoPeriod = 0.5f;
constexpr int kBubblesPerSalvo = 8;
constexpr float kMinScale = 0.2f, kMaxScale = 1.0f;
constexpr float kMinPitch = 0.6f, kMaxPitch = 1.1f;
}  // namespace

void Turret::onFirstEnabled() {
    next_spawn_time = static_cast<float>(time().time()) + kSalvoPeriod;
}

void Turret::onFrame() {
    if (!pressed || !(static_cast<float>(time().time()) > next_spawn_time)) return;
    for (int i = 0; i < kBubblesPerSalvo; ++i) {
        Shoot();
        // All eight changes fall in one frame on the same source, so the last pitch drawn is the
        // one that stays.
        ChangePitch(bubbleButton.get());
    }
    // One period per salvo, whatever the clock says: with the mark at 2.5 and the button held from
    // 4.1, the marks 2.5, 3, 3.5 and 4 fire in four successive frames, and the next salvo waits
    // until after 4.5.
    next_spawn_time += kSalvoPeriod;
}

void Turret::PressedTrue() {
    pressed = true;
}

void Turret::PressedFalse() {
    pressed = false;
}

void Turret::BubbleChange(pl::GameObject* prfb) {
    const pl::Image* image = prfb ? prfb->getComponent<pl::Image>() : nullptr;
    if (!image || !mtrl) {
        log("Turret: BubbleChange needs a button with a picture and the bubbles' material");
        return;
    }
    // Changes the shared material itself, so bubbles already fired take the new colour too.
    mtrl->setColor(image->color);
}

void Turret::DestroyAllBubbles() {
    for (pl::GameObject* bubble : engine().findAllWithTag("bubble"))
        engine().destroy(*bubble);
}

void Turret::Shoot() {
    if (!bulletPrefab || !firePoint) {
        log("Turret: Shoot needs bulletPrefab and firePoint");
        return;
    }
    // 1. Three independent angles.
    const float rx = random().range(-45.0f, 45.0f);
    // Separate statements fix the order of the random draws; as arguments of one call their order
    // would be unspecified in C++. This angle spans -45 to 0, half the span of the other two.
    const float ry = random().range(-45.0f, 0.0f);
    const float rz = random().range(-45.0f, 45.0f);
    // 2. The muzzle turns.
    firePoint->setLocalRotation(pl::Quat::euler(rx, ry, rz));
    // 3. A copy at the muzzle's world place and turn; the template is hidden, its copies shown.
    pl::GameObject& bubble = engine().instantiate(*bulletPrefab);
    bubble.setPositionAndRotation(firePoint->position(), firePoint->rotation());
    bubble.setActive(true);
    // 4. One random size on all three axes.
    const float s = random().range(kMinScale, kMaxScale);
    // The factor multiplies the scale the copy already has, so the template's proportions are kept
    // and its size is the upper limit.
    bubble.setLocalScale(bubble.localScale() * s);
}

void Turret::ChangePitch(pl::GameObject* go) {
    // Drawn even without a source, so the bubbles' draws do not depend on the sound.
    const float pitch = random().range(kMinPitch, kMaxPitch);
    if (auto* source = go ? go->getComponent<pl::AudioSource>() : nullptr) source->setPitch(pitch);
}

const pl::OperationTable& Turret::operations() const {
    static const pl::OperationTable table{
        pl::op("PressedTrue", &Turret::PressedTrue),
        pl::op("PressedFalse", &Turret::PressedFalse),
        pl::op("BubbleChange", &Turret::BubbleChange),
        pl::op("DestroyAllBubbles", &Turret::DestroyAllBubbles),
        pl::op("Shoot", &Turret::Shoot),
        pl::op("ChangePitch", &Turret::ChangePitch),
    };
    return table;
}

void Turret::remapRefs(const pl::RefRemap& remap) {
    remap(bulletPrefab);
    remap(bubbleButton);
    remap(firePoint);
}

}  // namespace pellora
