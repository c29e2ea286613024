#pragma once
// Inside the tween service: the state every tween and sequence shares, and how a tween is moved
// to a point of its timeline. Not for use outside platform/tween.
//
// A tween's timeline is its loops laid end to end after its delay. gotoPosition() moves it to an
// absolute point of that timeline: each loop end passed is shown at its end values and reported
// (onStepComplete), then the point itself is shown. Values are computed from the start values
// read when the tween first plays, never accumulated, so no drift builds up over endless loops.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/tween/tween_handle.h"

namespace pl::tween_detail {

class TweenCore {
  public:
    virtual ~TweenCore() = default;
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // ----- settings
    std::uint64_t id = 0;
    Ref<GameObject> target;  // ends the tween when destroyed (if hasTarget)
    bool hasTarget = false;
    float duration = 0;  // seconds of one loop
    float delay = 0;     // seconds before the first loop
    int loops = 1;       // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease easing = Ease::OutQuad;
    bool unscaled = false;  // follows real time instead of game time
    std::function<void()> onComplete, onStepComplete;

    // ----- state
    double elapsed = 0;   // seconds advanced at top level, delay included
    double position = 0;  // seconds into the timeline after the delay
    int completedLoops = 0;
    bool started = false;   // start values read
    bool complete = false;  // the last loop ended
    bool killed = false;    // to be removed at the next sweep
    bool nested = false;    // owned by a sequence
    bool busy = false;      // inside gotoPosition at top level (re-entry guard)
    TweenCore* root = this;

    virtual bool isSequence() const { return false; }
    // Seconds of all loops (infinite for endless loops).
    double fullDuration() const;
    // Moves to `pos` seconds after the delay (see the file comment); callbacks run only when
    // `callbacks`. Returns early once the root tween was killed by a callback.
    void gotoPosition(double pos, bool callbacks);
    // Back to the start values without callbacks (a sequence restarting its loop).
    virtual void rewind();
    // True once the top-level tween this one belongs to was killed.
    bool aborted() const { return root->killed; }
    // Visits the tweens a sequence owns, depth first.
    virtual void forEachNested(const std::function<void(TweenCore&)>&) {}

  protected:
    // Reads the start values; runs once, when the tween first plays.
    virtual void startup() {}
    // Shows the eased share `e` of the change; `increments` is the number of loops whose change
    // an Incremental tween has already added.
    virtual void apply(float e, int increments, bool callbacks) = 0;
    // A new loop begins after a Restart or Incremental loop end.
    virtual void loopRestarted() {}
    // Shows raw progress `frac` (0..1) of loop `loop`.
    void render(double frac, int loop, bool callbacks);
    // Runs `fn` unless empty; false when that killed the root tween.
    bool fire(const std::function<void()>& fn, bool callbacks);
};

// A timeline of tweens and callbacks.
class SequenceCore final : public TweenCore {
  public:
    struct Item {
        std::unique_ptr<TweenCore> tween;  // empty for a callback
        std::function<void()> call;
        double start = 0;
        bool fired = false;
    };

    bool isSequence() const override { return true; }
    // Places `t` at `at` seconds (its delay added); keeps the items in order of start.
    void add(std::unique_ptr<TweenCore> t, double at);
    void addCallback(std::function<void()> fn, double at);
    void forEachNested(const std::function<void(TweenCore&)>& fn) override;
    void rewind() override;

    double lastStart = 0;  // where the step added last begins (for join)

  protected:
    void apply(float e, int increments, bool callbacks) override;
    void loopRestarted() override;

  private:
    void insertItem(Item item);
    void moveTo(double p, bool callbacks);
    void rewindItems();

    std::vector<Item> items_;
    double at_ = 0;  // the timeline's present point
};

// Seconds a tween takes inside a sequence: all its loops (endless ones count once).
double placedDuration(const TweenCore& t);

}  // namespace pl::tween_detail
