#pragma once
// The tween service: values of scene objects (positions, rotations, scales, colours through
// callbacks) changed over time along an easing curve, alone or in sequences, in loops.
//
// Tweens advance at step 8 of the frame (Engine::frame), in game time: at time scale 0 they stand
// still, unless made with setUpdate(true). A tween made before the step plays that frame's time
// at once; one made inside the step (from a callback) starts at the next frame. Start values
// are read when a tween first plays (after its delay), so a tween made now and then delayed
// starts from wherever its object is by then.
//
// Tweens of a scene object hold a Ref to it: when the object is destroyed, the tween ends
// silently (no callbacks). Callbacks run inside the tween step on the main thread; a callback
// may kill or start tweens, its own included.
//
//   auto& tweens = engine.services().get<pl::Tweens>();
//   tweens.rotateAround(obj, {0, 0, 1}, 360, 8).setEase(Ease::Linear)
//       .setLoops(-1, LoopType::Incremental);

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/system.h"
#include "platform/math/quat.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"

namespace pl {

class Engine;

class Tweens final : public EngineSystem {
  public:
    explicit Tweens(Engine& engine);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // ----- scene objects (the object is the tween's target)
    // Moves the world position to `to`.
    TweenHandle move(GameObject& obj, Vec3 to, float seconds);
    // Moves the local position to `to`.
    TweenHandle moveLocal(GameObject& obj, Vec3 to, float seconds);
    // Puts the object at world position `from` now and moves it back to where it is.
    TweenHandle moveFrom(GameObject& obj, Vec3 from, float seconds);
    // The same with local positions.
    TweenHandle moveLocalFrom(GameObject& obj, Vec3 from, float seconds);
    // Moves the world position by `delta` from wherever it is when the tween starts.
    TweenHandle moveBy(GameObject& obj, Vec3 delta, float seconds);
    // Turns the world rotation by Euler angles `degrees`, read as `mode` says.
    TweenHandle rotate(GameObject& obj, Vec3 degrees, float seconds,
                       RotateMode mode = RotateMode::Fast);
    // The same with the local rotation.
    TweenHandle rotateLocal(GameObject& obj, Vec3 degrees, float seconds,
                            RotateMode mode = RotateMode::Fast);
    // Turns by `degrees` (any amount, 360 is a full turn) about `axis`, in world space or in the
    // object's own. With LoopType::Incremental each loop turns on from where the last ended.
    TweenHandle rotateAround(GameObject& obj, Vec3 axis, float degrees, float seconds,
                             bool worldSpace = true);
    // Scales the local scale to `to`.
    TweenHandle scale(GameObject& obj, Vec3 to, float seconds);
    // Shakes the local position about where it stands, up to `strength` on each axis, with
    // `vibrato` shakes per second, each turned up to `randomness` degrees (0..180) from the
    // opposite of the last, growing weaker towards the end when `fadeOut`; it ends where it
    // began. Draws from the engine's random generator. Linear unless setEase says otherwise.
    TweenHandle shakePosition(GameObject& obj, float seconds, Vec3 strength, int vibrato = 10,
                              float randomness = 90, bool fadeOut = true);

    // ----- values through callbacks; `owner` (may be empty) is the tween's target
    TweenHandle toFloat(Ref<GameObject> owner, std::function<float()> get,
                        std::function<void(float)> set, float to, float seconds);
    TweenHandle toVec3(Ref<GameObject> owner, std::function<Vec3()> get,
                       std::function<void(Vec3)> set, Vec3 to, float seconds);
    TweenHandle toColor(Ref<GameObject> owner, std::function<Color()> get,
                        std::function<void(Color)> set, Color to, float seconds);
    // Fades only the opacity of a colour; red, green and blue are read afresh at each step.
    TweenHandle toAlpha(Ref<GameObject> owner, std::function<Color()> get,
                        std::function<void(Color)> set, float alpha, float seconds);
    // Calls `fn` after `seconds` (game time unless setUpdate(true)).
    TweenHandle delayedCall(float seconds, std::function<void()> fn);
    // An empty sequence to fill with append, join and insert.
    SequenceHandle sequence();

    // ----- control
    // Ends every tween whose target is `target` (completing them first when `complete`);
    // returns how many.
    int kill(const GameObject& target, bool complete = false);
    // Ends every tween, silently.
    void killAll();
    // True when some running tween has `target` as its target.
    bool isTweening(const GameObject& target) const;
    // Running tweens and sequences (the tweens inside a sequence are not counted).
    int activeCount() const;

    // The ease new tweens start with (OutQuad unless changed).
    Ease defaultEase() const { return defaultEase_; }
    void setDefaultEase(Ease e) { defaultEase_ = e; }

    // Frame step 8.
    void tween(Engine& engine, float dt) override;

  private:
    friend class TweenRef;
    friend class SequenceHandle;
    using Core = tween_detail::TweenCore;

    template <class T>
    std::uint64_t adopt(std::unique_ptr<T> core, float seconds, Ref<GameObject> target);
    TweenHandle positionTween(GameObject& obj, bool world, int mode, Vec3 value, float seconds);
    TweenHandle rotationTween(GameObject& obj, bool world, int kind, Vec3 angles, float seconds);

    Core* find(std::uint64_t id) const;
    Core* findTopLevel(std::uint64_t id, std::size_t& slot) const;
    void killCore(Core& t, bool complete);
    // Moves fresh top-level tween `childId` into sequence `seqId` at `at` seconds (< 0: at its
    // end; join: at the start of the step added last).
    void nest(std::uint64_t seqId, std::uint64_t childId, double at, bool join);
    void sweep();
    void forget(Core& t);

    Engine& engine_;
    std::vector<std::unique_ptr<Core>> active_;  // top level; empty slots wait for sweep()
    std::unordered_map<std::uint64_t, Core*> byId_;
    std::uint64_t nextId_ = 1;
    Ease defaultEase_ = Ease::OutQuad;
    int depth_ = 0;  // > 0 while callbacks may run: sweep() waits
};

}  // namespace pl
