/*
 * Holds weak references to animators, without duplicates, and updates the enabled ones in the
 * order they were added. add() and remove() edit live_, while animate() prunes it and walks a
 * copy.
 */
#include "platform/animation/internal/animation_system.h"

#include <algorithm>
#include <memory>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"

namespace pl {

AnimationSystem& AnimationSystem::install(Engine& engine) {
    if (auto* s = engine.services().find<AnimationSystem>()) return *s;
    return engine.addSystemService(std::make_unique<AnimationSystem>());
}

void AnimationSystem::add(Animator& animator) {
    const Ref<Animator> r(animator);
    if (std::find(live_.begin(), live_.end(), r) == live_.end()) live_.push_back(r);
}

void AnimationSystem::remove(Animator& animator) {
    const Ref<Animator> r(animator);
    std::erase(live_, r);
}

void AnimationSystem::animate(Engine&, float dt) {
    // Animators destroyed this frame read as empty; drop them now.
    std::erase_if(live_, [](const Ref<Animator>& r) { return !r; });
    // An update may enable or disable animators, which edits live_; iterating the copy keeps the
    // loop valid.
    walk_.assign(live_.begin(), live_.end());
    for (const Ref<Animator>& r : walk_)
        if (Animator* a = r.get(); a && a->isActiveAndEnabled()) a->update(dt);
}

}  // namespace pl
