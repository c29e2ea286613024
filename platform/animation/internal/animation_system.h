#pragma once
// The animation step of the frame (step 7): every live Animator, in the order they were enabled,
// gets one animation update with the frame's game time. Animators add themselves when enabled.
// With the time scale at 0 the updates go on with no time passing: states stand still while
// their behaviours are still called once per frame.

#include <cstddef>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/system.h"

namespace pl {

class Animator;
class Engine;

class AnimationSystem : public EngineSystem {
  public:
    // The engine's animation system, added as a system service when there is none yet.
    static AnimationSystem& install(Engine& engine);

    void animate(Engine& engine, float dt) override;

    // Called by Animator when it becomes live / stops being live.
    void add(Animator& animator);
    void remove(Animator& animator);
    // Animators taking part in the next update.
    std::size_t count() const { return live_.size(); }

  private:
    std::vector<Ref<Animator>> live_;
    std::vector<Ref<Animator>> walk_;  // the snapshot one update walks; kept to reuse its memory
};

}  // namespace pl
