/*
 * Creates, advances and removes the tweens of the service. Each factory builds a tween, and
 * adopt() gives it an id, stores it in active_, which owns it, and registers a raw pointer in
 * byId_ for the handles. tween() advances the top-level tweens once per call, and nest() moves a
 * tween from active_ into a sequence, which then drives it. Tweens are ended by marking them
 * killed; sweep() destroys them later, and only while depth_ is 0, so callbacks may create, kill
 * and nest tweens in the middle of a step.
 */
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/tween/internal/tweeners.h"

namespace pl {

using tween_detail::CallTweener;
using tween_detail::PropertyTweener;
using tween_detail::RotationTweener;
using tween_detail::SequenceCore;
using tween_detail::ShakeTweener;
using tween_detail::TweenCore;

namespace {

// NaN fails the comparison and so becomes 0 too. A tween of 0 seconds ends at the first step that
// reaches it.
float sanitizeSeconds(float s) {
    return s > 0 && std::isfinite(s) ? s : 0.0f;
}

// Getter and setter of one placement value of an object held by Ref; a gone object reads as
// zero and ignores writes (the step ends such tweens before they run).
template <class V, class Get, class Set>
void bindPlacement(PropertyTweener<V>& t, Ref<GameObject> obj, Get get, Set set) {
    t.get = [obj, get]() -> V {
        GameObject* o = obj.get();
        return o ? get(*o) : V{};
    };
    t.set = [obj, set](V v) {
        if (GameObject* o = obj.get()) set(*o, v);
    };
}

}  // namespace

Tweens::Tweens(Engine& engine) : engine_(engine) {}

// Destroying the service drops the tweens as they are, without jumping to end values or running
// completion callbacks.
Tweens::~Tweens() = default;

// Takes ownership and returns the id for the handle. The raw pointer in byId_ stays good when
// active_ grows, since only the unique_ptr moves, not the tween. The default ease is written here,
// so a factory that wants another one has to set it after this call.
template <class T>
std::uint64_t Tweens::adopt(std::unique_ptr<T> core, float seconds, Ref<GameObject> target) {
    core->id = nextId_++;
    core->duration = sanitizeSeconds(seconds);
    core->easing = defaultEase_;
    // A target that is already gone still counts: the tween then ends at its first step.
    core->hasTarget = target.index() != 0;
    core->target = target;
    const std::uint64_t id = core->id;
    byId_[id] = core.get();
    active_.push_back(std::move(core));
    return id;
}

// ---------------------------------------------------------------------------------------------
// Making tweens.

TweenHandle Tweens::positionTween(GameObject& obj, bool world, int mode, Vec3 value,
                                  float seconds) {
    using P = PropertyTweener<Vec3>;
    auto t = std::make_unique<P>();
    if (world)
        bindPlacement(
            *t, obj.ref(), [](GameObject& o) { return o.position(); },
            [](GameObject& o, Vec3 v) { o.setPosition(v); });
    else
        bindPlacement(
            *t, obj.ref(), [](GameObject& o) { return o.localPosition(); },
            [](GameObject& o, Vec3 v) { o.setLocalPosition(v); });
    t->mode = static_cast<P::Mode>(mode);
    t->value = value;
    // The end has to be read before the start value is written over it. With the object at x = 5
    // and a from value of 0, end becomes 5 and the object jumps to 0, where it also waits out any
    // delay.
    if (t->mode == P::Mode::From) {
        t->end = t->get();
        t->set(value);  // a from-tween shows its start at once
    }
    return TweenHandle(this, adopt(std::move(t), seconds, obj.ref()));
}

TweenHandle Tweens::move(GameObject& obj, Vec3 to, float seconds) {
    return positionTween(obj, true, static_cast<int>(PropertyTweener<Vec3>::Mode::To), to, seconds);
}

TweenHandle Tweens::moveLocal(GameObject& obj, Vec3 to, float seconds) {
    return positionTween(obj, false, static_cast<int>(PropertyTweener<Vec3>::Mode::To), to,
                         seconds);
}

TweenHandle Tweens::moveFrom(GameObject& obj, Vec3 from, float seconds) {
    return positionTween(obj, true, static_cast<int>(PropertyTweener<Vec3>::Mode::From), from,
                         seconds);
}

TweenHandle Tweens::moveLocalFrom(GameObject& obj, Vec3 from, float seconds) {
    return positionTween(obj, false, static_cast<int>(PropertyTweener<Vec3>::Mode::From), from,
                         seconds);
}

TweenHandle Tweens::moveBy(GameObject& obj, Vec3 delta, float seconds) {
    return positionTween(obj, true, static_cast<int>(PropertyTweener<Vec3>::Mode::By), delta,
                         seconds);
}

TweenHandle Tweens::rotationTween(GameObject& obj, bool world, int kind, Vec3 angles,
                                  float seconds) {
    auto t = std::make_unique<RotationTweener>();
    Ref<GameObject> ref = obj.ref();
    t->get = [ref, world] {
        GameObject* o = ref.get();
        return o ? (world ? o->rotation() : o->localRotation()) : Quat{};
    };
    t->set = [ref, world](Quat q) {
        if (GameObject* o = ref.get()) world ? o->setRotation(q) : o->setLocalRotation(q);
    };
    t->kind = static_cast<RotationTweener::Kind>(kind);
    t->angles = angles;
    return TweenHandle(this, adopt(std::move(t), seconds, obj.ref()));
}

namespace {
// The two Around kinds have no RotateMode; only rotateAround() asks for them.
int rotationKindOf(RotateMode mode) {
    using K = RotationTweener::Kind;
    switch (mode) {
        case RotateMode::Fast:
            return static_cast<int>(K::To);
        case RotateMode::FastBeyond360:
            return static_cast<int>(K::Beyond360);
        case RotateMode::WorldAxisAdd:
            return static_cast<int>(K::AddWorld);
        case RotateMode::LocalAxisAdd:
            return static_cast<int>(K::AddLocal);
    }
    return static_cast<int>(K::To);
}
}  // namespace

TweenHandle Tweens::rotate(GameObject& obj, Vec3 degrees, float seconds, RotateMode mode) {
    return rotationTween(obj, true, rotationKindOf(mode), degrees, seconds);
}

TweenHandle Tweens::rotateLocal(GameObject& obj, Vec3 degrees, float seconds, RotateMode mode) {
    return rotationTween(obj, false, rotationKindOf(mode), degrees, seconds);
}

// Reads and writes the world rotation in both cases; worldSpace only chooses the side on which the
// turn is multiplied. Axis and angle can be filled in after the tween is adopted because it first
// plays in a later step.
TweenHandle Tweens::rotateAround(GameObject& obj, Vec3 axis, float degrees, float seconds,
                                 bool worldSpace) {
    using K = RotationTweener::Kind;
    TweenHandle h = rotationTween(
        obj, true, static_cast<int>(worldSpace ? K::AroundWorld : K::AroundLocal), Vec3{}, seconds);
    auto* t = static_cast<RotationTweener*>(find(h.id()));
    const Vec3 unit = axis.normalized();
    // A zero axis has no direction to normalize, so the turn falls back to the up axis.
    t->axis = unit.lengthSquared() > 0 ? unit : Vec3::up();
    t->degrees = degrees;
    return h;
}

TweenHandle Tweens::scale(GameObject& obj, Vec3 to, float seconds) {
    auto t = std::make_unique<PropertyTweener<Vec3>>();
    bindPlacement(
        *t, obj.ref(), [](GameObject& o) { return o.localScale(); },
        [](GameObject& o, Vec3 v) { o.setLocalScale(v); });
    t->value = to;
    return TweenHandle(this, adopt(std::move(t), seconds, obj.ref()));
}

TweenHandle Tweens::shakePosition(GameObject& obj, float seconds, Vec3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    auto t = std::make_unique<ShakeTweener>();
    // The path is drawn from the engine's generator when the shake first plays, not here, so the
    // order in which tweens start affects the numbers each one gets.
    t->random = &engine_.random();
    t->strength = strength;
    t->vibrato = vibrato;
    t->randomness = randomness;
    t->fadeOut = fadeOut;
    const std::uint64_t id = adopt(std::move(t), seconds, obj.ref());
    // Set after adopt(), which has just written the default ease. Linear makes the shake pass its
    // points at an even pace.
    find(id)->easing = Ease::Linear;
    return TweenHandle(this, id);
}

namespace {
template <class V>
std::unique_ptr<PropertyTweener<V>> valueTween(std::function<V()> get, std::function<void(V)> set,
                                               V to) {
    auto t = std::make_unique<PropertyTweener<V>>();
    t->get = std::move(get);
    t->set = std::move(set);
    t->value = to;
    return t;
}
}  // namespace

TweenHandle Tweens::toFloat(Ref<GameObject> owner, std::function<float()> get,
                            std::function<void(float)> set, float to, float seconds) {
    // Calling an empty std::function throws, and that would come only when the tween first plays;
    // the assert stops at the call that made the mistake.
    assert(get && set && "toFloat needs both a getter and a setter");
    return TweenHandle(this, adopt(valueTween(std::move(get), std::move(set), to), seconds, owner));
}

TweenHandle Tweens::toVec3(Ref<GameObject> owner, std::function<Vec3()> get,
                           std::function<void(Vec3)> set, Vec3 to, float seconds) {
    assert(get && set && "toVec3 needs both a getter and a setter");
    return TweenHandle(this, adopt(valueTween(std::move(get), std::move(set), to), seconds, owner));
}

TweenHandle Tweens::toColor(Ref<GameObject> owner, std::function<Color()> get,
                            std::function<void(Color)> set, Color to, float seconds) {
    assert(get && set && "toColor needs both a getter and a setter");
    return TweenHandle(this, adopt(valueTween(std::move(get), std::move(set), to), seconds, owner));
}

TweenHandle Tweens::toAlpha(Ref<GameObject> owner, std::function<Color()> get,
                            std::function<void(Color)> set, float alpha, float seconds) {
    assert(get && set && "toAlpha needs both a getter and a setter");
    std::function<float()> getAlpha = [get] { return get().a; };
    // Reads the colour afresh on each write, so changes made to red, green or blue while the tween
    // runs are kept.
    std::function<void(float)> setAlpha = [get, set](float a) {
        Color c = get();
        c.a = a;
        set(c);
    };
    return TweenHandle(
        this, adopt(valueTween(std::move(getAlpha), std::move(setAlpha), alpha), seconds, owner));
}

// The wait is the delay of a tween of zero length, which completes in the first step that reaches
// the delay. A call after 0.5 s with steps of 0.2 s runs in the third step, at 0.6 s. It has no
// target, so it outlives any object unless setTarget() ties it to one.
TweenHandle Tweens::delayedCall(float seconds, std::function<void()> fn) {
    const std::uint64_t id = adopt(std::make_unique<CallTweener>(), 0, {});
    TweenCore* t = find(id);
    t->delay = sanitizeSeconds(seconds);
    t->easing = Ease::Linear;
    t->onComplete = std::move(fn);
    return TweenHandle(this, id);
}

// Starts with no length; each step added extends it as needed. The ease of a sequence bends the
// time of its whole timeline, so Linear lets the tweens inside play at their own pace.
SequenceHandle Tweens::sequence() {
    const std::uint64_t id = adopt(std::make_unique<SequenceCore>(), 0, {});
    find(id)->easing = Ease::Linear;
    return SequenceHandle(this, id);
}

// ---------------------------------------------------------------------------------------------
// The step.

void Tweens::tween(Engine& engine, float dt) {
    // While depth_ is above 0, sweep() returns at once, so a kill from a callback cannot destroy a
    // tween that the list below still points to.
    ++depth_;
    // Works on a copy because callbacks may add tweens to active_ and make it reallocate. Tweens
    // made during the step first play in the next one.
    std::vector<TweenCore*> list;
    list.reserve(active_.size());
    for (auto& t : active_)
        if (t && !t->killed) list.push_back(t.get());
    const double real = engine.time().unscaledDeltaTime();
    for (TweenCore* t : list) {
        if (t->killed || t->nested) continue;  // killed or nested by an earlier callback
        if (t->hasTarget && !t->target) {
            t->killed = true;  // its object is gone: end silently
            continue;
        }
        // Time spent in the delay is counted too, so no time is lost at the border: with a delay
        // of 0.5 and 0.6 elapsed, the tween starts 0.1 s into its timeline.
        t->elapsed += t->unscaled ? real : static_cast<double>(dt);
        if (t->elapsed < t->delay) continue;
        // Tells killCore() that this tween is already being moved, so a completing kill from its
        // own callback does not enter gotoPosition() a second time.
        t->busy = true;
        t->gotoPosition(t->elapsed - t->delay, true);
        t->busy = false;
        // A finished tween goes the same way as a killed one: its handles find nothing from here
        // on.
        if (t->complete) t->killed = true;
    }
    --depth_;
    sweep();
}

// ---------------------------------------------------------------------------------------------
// Control.

TweenCore* Tweens::find(std::uint64_t id) const {
    // Nested tweens stay in byId_, so their handles keep working; findTopLevel() does not see
    // them.
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// Searches the owning list rather than byId_, because nest() needs the slot to move the tween out
// of it. Slots emptied by an earlier nest() are skipped, and slot is left untouched when nothing
// matches.
TweenCore* Tweens::findTopLevel(std::uint64_t id, std::size_t& slot) const {
    for (std::size_t i = 0; i < active_.size(); ++i)
        if (active_[i] && active_[i]->id == id) {
            slot = i;
            return active_[i].get();
        }
    return nullptr;
}

// Only marks the tween; the caller sweeps afterwards. With complete it first plays to the end,
// even if the delay has not passed yet, unless it is already inside its own callback.
void Tweens::killCore(TweenCore& t, bool complete) {
    if (t.killed) return;
    if (complete && !t.busy && !t.complete) {
        ++depth_;
        // An endless tween has no end to jump to, so the loop now playing becomes its last: with 4
        // loops completed, loops becomes 5 and the jump ends the fifth.
        if (t.loops < 0) t.loops = t.completedLoops + 1;
        t.busy = true;
        t.gotoPosition(t.fullDuration(), true);
        t.busy = false;
        --depth_;
    }
    t.killed = true;
}

// The hits are collected before any is ended, since completion callbacks may change active_. A hit
// that an earlier callback has already killed is still counted in the result.
int Tweens::kill(const GameObject& target, bool complete) {
    const Ref<GameObject> ref(const_cast<GameObject*>(&target));
    std::vector<TweenCore*> hits;
    for (auto& t : active_)
        if (t && !t->killed && t->hasTarget && t->target == ref) hits.push_back(t.get());
    ++depth_;
    for (TweenCore* t : hits)
        killCore(*t, complete);
    --depth_;
    sweep();
    return static_cast<int>(hits.size());
}

// No completion callbacks run. Called during a step, it only marks the tweens, and the step passes
// over those it has not reached yet.
void Tweens::killAll() {
    for (auto& t : active_)
        if (t) t->killed = true;
    sweep();
}

// Looks at top-level tweens only: an object moved inside a sequence counts only if it is the
// target of the sequence itself. Tweens still waiting out their delay count too.
bool Tweens::isTweening(const GameObject& target) const {
    const Ref<GameObject> ref(const_cast<GameObject*>(&target));
    return std::any_of(active_.begin(), active_.end(), [&](const auto& t) {
        return t && !t->killed && t->hasTarget && t->target == ref;
    });
}

int Tweens::activeCount() const {
    return static_cast<int>(std::count_if(active_.begin(), active_.end(),
                                          [](const auto& t) { return t && !t->killed; }));
}

// Must run before the tween is destroyed. A sequence takes its nested tweens with it, so their ids
// go as well, or find() would return dangling pointers.
void Tweens::forget(TweenCore& t) {
    byId_.erase(t.id);
    t.forEachNested([this](TweenCore& n) { byId_.erase(n.id); });
}

void Tweens::sweep() {
    if (depth_ > 0) return;
    std::erase_if(active_, [this](std::unique_ptr<TweenCore>& t) {
        // Empty slots are left behind when nest() moves a tween into a sequence.
        if (!t) return true;
        if (!t->killed) return false;
        forget(*t);
        return true;
    });
}

void Tweens::nest(std::uint64_t seqId, std::uint64_t childId, double at, bool join) {
    std::size_t seqSlot = 0, childSlot = 0;
    TweenCore* seq = findTopLevel(seqId, seqSlot);
    TweenCore* child = findTopLevel(childId, childSlot);
    if (!seq || !seq->isSequence() || seq->killed || seq->started) {
        engine_.log().write("tween: a sequence takes steps only before it first plays");
        return;
    }
    // Elapsed time rules out a tween that is still in its delay but has already been stepped. One
    // nested elsewhere is not in active_, so child is null for it.
    if (!child || child == seq || child->killed || child->started || child->elapsed > 0) {
        engine_.log().write(
            "tween: only a fresh tween (not yet played, not in another sequence) joins a "
            "sequence");
        return;
    }
    auto& s = static_cast<SequenceCore&>(*seq);
    if (child->loops < 0)
        engine_.log().write("tween: a tween inside a sequence cannot loop forever; it plays once");
    // The sequence takes over the first target it meets, so destroying that object ends the whole
    // timeline. Targets of tweens added later do not replace it.
    if (!s.hasTarget && child->hasTarget) {
        s.target = child->target;
        s.hasTarget = true;
    }
    std::unique_ptr<TweenCore> owned = std::move(active_[childSlot]);
    owned->nested = true;
    owned->root = seq;
    // A nested sequence brings its own tweens along, and these still point to their former root.
    // Without the new one, aborted() would not notice that the outer sequence was killed.
    owned->forEachNested([seq](TweenCore& n) { n.root = seq; });
    // Read before add(), which changes both values. After appending tweens of 1 s and 2 s,
    // lastStart is 1 and the duration 3, so a join starts at 1 and an append at 3. The delay of
    // the child is added on top by add().
    const double place = join ? s.lastStart : (at < 0 ? static_cast<double>(s.duration) : at);
    s.add(std::move(owned), place);
    sweep();
}

}  // namespace pl
