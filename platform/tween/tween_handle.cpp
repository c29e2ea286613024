/*
 * Turns handle calls into changes on the live tween, which is looked up by id on each call, so a
 * call through an ended or empty handle changes nothing. Settings are written straight into the
 * TweenCore, while killing and nesting go through the Tweens service, which owns the tweens.
 */
#include "platform/tween/tween_handle.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/tween/internal/tween_core.h"
#include "platform/tween/tweens.h"

namespace pl {

using tween_detail::SequenceCore;
using tween_detail::TweenCore;

// A killed tween stays registered until the next sweep, so it is filtered out here and callers see
// it as gone at once.
TweenCore* TweenRef::core() const {
    if (!owner_) return nullptr;
    TweenCore* t = owner_->find(id_);
    return t && !t->killed ? t : nullptr;
}

bool TweenRef::isActive() const {
    const TweenCore* t = core();
    return t && !t->complete && !t->aborted();
}

int TweenRef::completedLoops() const {
    const TweenCore* t = core();
    return t ? t->completedLoops : 0;
}

float TweenRef::position() const {
    const TweenCore* t = core();
    return t ? static_cast<float>(t->position) : 0.0f;
}

float TweenRef::duration() const {
    const TweenCore* t = core();
    return t ? t->duration : 0.0f;
}

void TweenRef::kill(bool complete) {
    TweenCore* t = core();
    if (!t) return;
    if (t->nested) {
        owner_->engine_.log().write("tween: a tween inside a sequence ends with its sequence");
        return;
    }
    // When called from a callback, the sweep does nothing yet: the tween is only marked, and stays
    // in memory until the running step ends.
    owner_->killCore(*t, complete);
    owner_->sweep();
}

void TweenRef::setEaseOf(Ease e) {
    if (TweenCore* t = core()) t->easing = e;
}

// NaN, negative and infinite waits become 0. A sequence reads the delay once, when the tween is
// added to it, so the delay has to be set before that.
void TweenRef::setDelayOf(float seconds) {
    if (TweenCore* t = core()) t->delay = seconds > 0 && std::isfinite(seconds) ? seconds : 0.0f;
}

void TweenRef::setLoopsOf(int count, LoopType type) {
    if (TweenCore* t = core()) {
        t->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        t->loopType = type;
    }
}

void TweenRef::setUpdateOf(bool unscaled) {
    if (TweenCore* t = core()) t->unscaled = unscaled;
}

void TweenRef::setTargetOf(const GameObject* target) {
    if (TweenCore* t = core()) {
        t->target = Ref<GameObject>(const_cast<GameObject*>(target));
        t->hasTarget = target != nullptr;
    }
}

void TweenRef::onCompleteOf(std::function<void()> fn) {
    if (TweenCore* t = core()) t->onComplete = std::move(fn);
}

void TweenRef::onStepCompleteOf(std::function<void()> fn) {
    if (TweenCore* t = core()) t->onStepComplete = std::move(fn);
}

// ---------------------------------------------------------------------------------------------

SequenceHandle& SequenceHandle::append(const TweenRef& t) {
    // A negative place tells nest() to use the present end of the timeline.
    if (owner_) owner_->nest(id_, t.id(), -1, false);
    return *this;
}

SequenceHandle& SequenceHandle::join(const TweenRef& t) {
    if (owner_) owner_->nest(id_, t.id(), 0, true);
    return *this;
}

SequenceHandle& SequenceHandle::insert(float seconds, const TweenRef& t) {
    // Clamped to 0 because nest() would take a negative place for the end.
    if (owner_) owner_->nest(id_, t.id(), seconds > 0 ? seconds : 0.0f, false);
    return *this;
}

namespace {
// The sequence behind `t` if it may still take steps.
SequenceCore* openSequence(TweenCore* t, Log& log) {
    if (!t || !t->isSequence() || t->started || t->nested) {
        log.write("tween: a sequence takes steps only before it first plays");
        return nullptr;
    }
    return static_cast<SequenceCore*>(t);
}
}  // namespace

SequenceHandle& SequenceHandle::appendInterval(float seconds) {
    if (!owner_) return *this;
    if (SequenceCore* s = openSequence(core(), owner_->engine_.log()))
        if (seconds > 0 && std::isfinite(seconds)) {
            // The gap counts as a step: after 1 s of timeline, an interval of 0.5 sets lastStart
            // to 1 and the length to 1.5, so a join starts at 1 and an append at 1.5.
            s->lastStart = s->duration;
            s->duration += seconds;
        }
    return *this;
}

// addCallback leaves lastStart alone, so a later join still lines up with the tween or interval
// before the callback.
SequenceHandle& SequenceHandle::appendCallback(std::function<void()> fn) {
    if (!owner_) return *this;
    if (SequenceCore* s = openSequence(core(), owner_->engine_.log()))
        s->addCallback(std::move(fn), s->duration);
    return *this;
}

SequenceHandle& SequenceHandle::insertCallback(float seconds, std::function<void()> fn) {
    if (!owner_) return *this;
    if (SequenceCore* s = openSequence(core(), owner_->engine_.log()))
        s->addCallback(std::move(fn), seconds > 0 ? seconds : 0.0f);
    return *this;
}

}  // namespace pl
