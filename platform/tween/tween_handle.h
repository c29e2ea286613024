#pragma once
// Handles to running tweens. A handle is a small value (the service and an id); it stays safe to
// use after its tween ended: then it does nothing and isActive() reads false. Settings are made
// fluently right after the tween is made:
//
//   tweens.move(coin, target, 1.75f).setEase(Ease::OutQuad).onComplete([this] { arrived(); });
//
// A handle must not outlive the Tweens service that made it.

#include <cstdint>
#include <functional>

#include "platform/core/handle.h"
#include "platform/tween/ease.h"

namespace pl {

class GameObject;
class Tweens;
class TweenHandle;

namespace tween_detail {
class TweenCore;
}

// What a tween does when one loop ends and another begins.
enum class LoopType {
    Restart,     // jump back to the start values
    Yoyo,        // play the next loop backwards (the ease mirrored in time)
    Incremental  // continue from the end values, adding the change again
};

// How rotate() reads its Euler angles.
enum class RotateMode {
    Fast,           // to the given rotation along the shortest arc
    FastBeyond360,  // the Euler angles themselves are interpolated: (0,0,360) from 0 is a full turn
    WorldAxisAdd,   // the angles are added to the present rotation about the world axes
    LocalAxisAdd    // the angles are added to the present rotation about the object's own axes
};

// The part of a handle shared by tweens and sequences.
class TweenRef {
  public:
    TweenRef() = default;

    // True while the tween exists and has neither completed nor been killed.
    bool isActive() const;
    // Loops completed so far (0 once its tween is gone).
    int completedLoops() const;
    // Seconds played since the delay ended (0 once its tween is gone).
    float position() const;
    // Seconds of one loop.
    float duration() const;
    // Ends the tween now. With `complete` it first jumps to its end values and its completion
    // callbacks run (not when called from inside that tween's own callbacks: then it just ends).
    // A tween inside a sequence is ended with its sequence instead.
    void kill(bool complete = false);

    std::uint64_t id() const { return id_; }
    bool operator==(const TweenRef& o) const { return owner_ == o.owner_ && id_ == o.id_; }

  protected:
    friend class Tweens;
    friend class SequenceHandle;
    TweenRef(Tweens* owner, std::uint64_t id) : owner_(owner), id_(id) {}
    tween_detail::TweenCore* core() const;

    void setEaseOf(Ease e);
    void setDelayOf(float seconds);
    void setLoopsOf(int count, LoopType type);
    void setUpdateOf(bool unscaled);
    void setTargetOf(const GameObject* target);
    void onCompleteOf(std::function<void()> fn);
    void onStepCompleteOf(std::function<void()> fn);

    Tweens* owner_ = nullptr;
    std::uint64_t id_ = 0;
};

// The fluent settings, returning the handle's own type.
template <class Self>
class TweenControls : public TweenRef {
  public:
    using TweenRef::TweenRef;

    // The easing curve (tweens start with the service's default, OutQuad; sequences Linear).
    Self& setEase(Ease e) {
        setEaseOf(e);
        return self();
    }
    // Seconds to wait before starting; the start values are read when the wait ends.
    Self& setDelay(float seconds) {
        setDelayOf(seconds);
        return self();
    }
    // Plays `count` loops (-1: endless; 0 counts as 1).
    Self& setLoops(int count, LoopType type = LoopType::Restart) {
        setLoopsOf(count, type);
        return self();
    }
    // With `unscaled` the tween follows real time: it runs on while the time scale is 0.
    Self& setUpdate(bool unscaled) {
        setUpdateOf(unscaled);
        return self();
    }
    // Ties the tween to `target`: it ends silently when the target is destroyed, and
    // Tweens::kill(target) ends it.
    Self& setTarget(const GameObject& target) {
        setTargetOf(&target);
        return self();
    }
    // Runs once when the last loop ends, inside the tween step.
    Self& onComplete(std::function<void()> fn) {
        onCompleteOf(std::move(fn));
        return self();
    }
    // Runs each time a loop ends (the last one too, before onComplete).
    Self& onStepComplete(std::function<void()> fn) {
        onStepCompleteOf(std::move(fn));
        return self();
    }

  private:
    Self& self() { return static_cast<Self&>(*this); }
};

class TweenHandle final : public TweenControls<TweenHandle> {
  public:
    using TweenControls::TweenControls;
};

// A timeline of tweens, intervals and callbacks that plays (and loops) as one tween. Build it
// before it first plays: once started, it takes no more steps. Tweens handed to a sequence must
// be fresh (not yet played) and belong to the sequence from then on; their own delays shift
// their place on the timeline and endless loops inside a sequence play once. LoopType
// Incremental counts as Restart for a sequence.
class SequenceHandle final : public TweenControls<SequenceHandle> {
  public:
    using TweenControls::TweenControls;

    // Places `t` at the end of the timeline.
    SequenceHandle& append(const TweenRef& t);
    // Places `t` at the start of the step added last, to play alongside it.
    SequenceHandle& join(const TweenRef& t);
    // Places `t` at `seconds` from the start of the timeline.
    SequenceHandle& insert(float seconds, const TweenRef& t);
    // Adds an empty stretch at the end.
    SequenceHandle& appendInterval(float seconds);
    // Calls `fn` when the timeline reaches its present end.
    SequenceHandle& appendCallback(std::function<void()> fn);
    // Calls `fn` when the timeline reaches `seconds`.
    SequenceHandle& insertCallback(float seconds, std::function<void()> fn);

    operator TweenHandle() const { return TweenHandle(owner_, id_); }  // NOLINT: a tween too
};

}  // namespace pl
