/*
 * Drives the frame and owns the tree of objects, from creation through activation to deferred
 * destruction. frame() advances the clock, then takes systems, hook lists, calls and routines
 * through a fixed order that ends with the destroy flush. The tree changes in two stages: while
 * building_ is above zero, first activations wait in pendingAwake_, and destroy() only marks and
 * retires, leaving the last hooks and the freeing to flushDestroyed(). Several loops that call out
 * work on a copy, on Refs or on a count taken beforehand, because the called code may change the
 * list.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/format.h"

namespace pl {

Engine::Engine(EngineConfig config) : random_(config.seed) {}

// The tree goes first: onDisabled and onDestroyed run inside clear() and may still use routines,
// calls, systems and services.
Engine::~Engine() {
    clear();
    routines_.clear();
    calls_.clear();
    systems_.clear();
    services_.clear();
}

// Systems are called in the order they were added, and adding one twice has no effect. Only the
// address is kept, so a system must be removed before it is destroyed.
void Engine::addSystem(EngineSystem& s) {
    if (std::find(systems_.begin(), systems_.end(), &s) == systems_.end()) systems_.push_back(&s);
}

// A step already under way walks its own copy of the list, so the removed system can still be
// called until that step ends and has to stay alive that long.
void Engine::removeSystem(EngineSystem& s) {
    std::erase(systems_, &s);
}

// May be called from another thread: the mutex guards posted_, and the function itself runs later,
// in pollHost() on the thread that calls frame().
void Engine::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

// ---------------------------------------------------------------------------------------------
// The frame. Every step below runs in this order, once per frame; what is added during a step
// starts in the next, what is destroyed is skipped at once and freed in the last step.

void Engine::frame(float realDt) {
    if (sceneToBuild_ >= 0) {
        // With scene 2 waiting to be built and scene 3 requested since, the unload overwrites
        // sceneToBuild_ with 3, and scene 2 is never built.
        if (pendingScene_ >= 0) unloadForPendingScene();  // a newer request is the one built
        buildScene();
        return;
    }
    advanceClock(realDt);
    pollHost();                     // 1. input, pointer, axes, gyroscope, camera; main-thread queue
    runFirstEnabledHooks();         // 2. onFirstEnabled of components enabled since last frame
    runFixedSteps();                // 3. onFixedStep, physics step, trigger contacts
    dispatchUserInterfaceEvents();  // 4. pointer enter, exit, press, drag, release, clicks
    runFrameHooks();                // 5. onFrame
    runDueCallsAndRoutines();       // 6. calls scheduled by name, routines whose wait is over
    advanceAnimation();             // 7. state machines, state behaviours, clip events
    advanceTweens();                // 8. tweens
    runLateHooks();                 // 9. onLate
    render();                       // 10. the 3D view, then the user interface; present
    runEndOfFrameRoutines();        // 11. routines waiting for the drawn frame (screen capture)
    flushDestroyedAndLoadScene();   // 12. destroy flush, then a pending scene load
}
// A scene load takes two frames, so that neither holds both halves of the work: the old scene
// goes in step 12 of the frame that asked; the next call builds the new one and does nothing
// else. No game time passes in it, no hook runs and nothing is drawn (the screen keeps its last
// picture): the game sees the load between two of its frames, as if it took none.

void Engine::advanceClock(float realDt) {
    time_.frameStart_ = std::chrono::steady_clock::now();
    // Written as a negated test so that NaN also becomes 0; once added to the running times, it
    // would never leave them.
    if (!(realDt > 0)) realDt = 0;
    time_.unscaledDeltaTime_ = realDt;
    time_.unscaledTime_ += realDt;
    // The limit applies before the scale: a realDt of 0.5 with a maximum of 0.1 and a scale of 2
    // gives a deltaTime_ of 0.2, while the unscaled time still advances by 0.5.
    time_.deltaTime_ = std::min(realDt, time_.maximumDeltaTime_) * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    ++time_.frameCount_;
}

void Engine::pollHost() {
    const auto systems = systems_;
    for (EngineSystem* s : systems)
        s->pollHost(*this);
    std::vector<std::function<void()>> posted;
    {
        // The lock covers only the swap. The functions run unlocked, so one of them may call
        // post() without deadlock, and what it posts waits for the next frame.
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
    }
    for (auto& fn : posted)
        fn();
}

void Engine::runFirstEnabledHooks() {
    std::vector<Ref<Component>> queue;
    queue.swap(startQueue_);
    for (const auto& r : queue) {
        Component* c = r.get();
        // A component hidden before its turn is dropped here; enable() queues it again when it
        // returns, because started_ is still false. One that was toggled several times sits in the
        // queue more than once, and started_ lets only the first entry through.
        if (!c || c->started_ || !c->live_) continue;
        c->started_ = true;
        c->onFirstEnabled();
    }
}

void Engine::runFixedSteps() {
    const float step = time_.fixedDeltaTime_;
    fixedAccumulator_ += time_.deltaTime_;
    int steps = 0;
    // With a step of 0.02 and a delta of 0.05, two steps run and 0.01 carries over to the next
    // frame. The small tolerance keeps rounding in the sum from putting off a step that is due.
    while (fixedAccumulator_ >= step - 1e-6f) {
        // Ten steps have run when this is true. For a step of 0.02 and a delta of 0.3 they cover
        // 0.2, and the remaining 0.1 is dropped.
        if (steps++ == 10) {  // a long stall: drop the backlog instead of spiralling
            fixedAccumulator_ = 0;
            break;
        }
        fixedAccumulator_ -= step;
        time_.inFixedStep_ = true;
        time_.fixedTime_ += step;
        walkHooks(fixedHooks_, 1, [](Component* c) { c->onFixedStep(); });
        // Systems step after the components, so they see what onFixedStep has just set.
        const auto systems = systems_;
        for (EngineSystem* s : systems)
            s->fixedStep(*this, step);
        time_.inFixedStep_ = false;
    }
}

void Engine::dispatchUserInterfaceEvents() {
    const auto systems = systems_;
    for (EngineSystem* s : systems)
        s->dispatchUiEvents(*this);
}

void Engine::runFrameHooks() {
    walkHooks(frameHooks_, 0, [](Component* c) { c->onFrame(); });
}

void Engine::runDueCallsAndRoutines() {
    calls_.runDue();
    if (!delayedDestroys_.empty()) {
        std::vector<DelayedDestroy> due;
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
            if (!d.object) return true;
            if (d.due <= time_.time_) {
                due.push_back(d);
                return true;
            }
            return false;
        });
        // Destroying one object can take a later entry with it, such as its child, so each Ref is
        // resolved only when its turn comes.
        for (auto& d : due)
            if (GameObject* o = d.object.get()) destroy(*o);
    }
    routines_.resumeDue();
}

// Systems receive the limited and scaled delta here and in advanceTweens(), so a time scale of 0
// hands them 0.
void Engine::advanceAnimation() {
    const auto systems = systems_;
    for (EngineSystem* s : systems)
        s->animate(*this, time_.deltaTime_);
}

void Engine::advanceTweens() {
    const auto systems = systems_;
    for (EngineSystem* s : systems)
        s->tween(*this, time_.deltaTime_);
}

void Engine::runLateHooks() {
    walkHooks(lateHooks_, 2, [](Component* c) { c->onLate(); });
}

void Engine::render() {
    const auto systems = systems_;
    for (EngineSystem* s : systems)
        s->render(*this);
}

void Engine::runEndOfFrameRoutines() {
    routines_.resumeEndOfFrame();
}

void Engine::flushDestroyedAndLoadScene() {
    // Read before the flush, which empties the queue. A scene unload notifies the systems itself,
    // hence the else below: they hear of the change once.
    const bool changed = !destroyQueue_.empty();
    flushDestroyed();
    if (pendingScene_ >= 0)
        unloadForPendingScene();
    else if (changed) {
        const auto systems = systems_;
        for (EngineSystem* s : systems)
            s->sceneChanged(*this);
    }
}

// ---------------------------------------------------------------------------------------------
// Hook lists: dense arrays of the live components that override a per-frame hook. Removal
// leaves a hole, filled by compaction once no walk is under way.

template <class F>
void Engine::walkHooks(HookList& list, int slot, F&& call) {
    // The count is taken up front, so components that join during the walk wait for the next one.
    // Access is by index because a joining component may reallocate the array, and walking is a
    // counter, so a nested walk does not compact the list under the outer one.
    ++list.walking;
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = list.items[i]) call(c);
    --list.walking;
    compact(list, slot);
}

// Joins at the end, so a component that is disabled and enabled again loses its earlier place in
// the order. The slot number is the index into listSlot_ and must go with the list: 0 for frame, 1
// for fixed, 2 for late.
void Engine::addHook(HookList& list, int slot, Component& c) {
    if (c.listSlot_[slot] >= 0) return;
    c.listSlot_[slot] = static_cast<std::int32_t>(list.items.size());
    list.items.push_back(&c);
}

// Writing null keeps the other components' indices valid during a walk. Resetting the slot to -1
// makes a repeated removal harmless, which matters because disabling, marking and unregistering
// all come through here.
void Engine::removeHook(HookList& list, int slot, Component& c) {
    const std::int32_t at = c.listSlot_[slot];
    if (at < 0) return;
    list.items[static_cast<std::size_t>(at)] = nullptr;
    c.listSlot_[slot] = -1;
    ++list.holes;
    compact(list, slot);
}

// Closes the holes without changing the order: [A, null, C] becomes [A, C], and C's slot goes from
// 2 to 1. Filling a hole with the last item would be cheaper but would break the order in which
// components were enabled.
void Engine::compact(HookList& list, int slot) {
    if (list.walking > 0 || list.holes == 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        c->listSlot_[slot] = static_cast<std::int32_t>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
}

void Engine::removeFromHooks(Component& c) {
    removeHook(frameHooks_, 0, c);
    removeHook(fixedHooks_, 1, c);
    removeHook(lateHooks_, 2, c);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle.

void Engine::attached(Component& c) {
    // A component added to a dying object gets no hooks; it is retired at once and freed together
    // with the object.
    if (c.object_->dying_) {
        c.dying_ = true;
        table_.retire(c);
        return;
    }
    // Held back so that onCreated finds the finished tree, with its references already redirected
    // to the copies. On an inactive object outside a build nothing happens yet: propagateActive()
    // awakens the component when the object is shown.
    if (building_ > 0) {
        pendingAwake_.push_back(Ref<Component>(&c));
        return;
    }
    if (c.object_->activeInHierarchy_) awaken(c);
}

void Engine::awaken(Component& c) {
    if (c.created_ || c.dying_) return;
    // Set before the hook, so an onCreated that hides and shows its own object does not run a
    // second time. The hook may also destroy, disable or hide the component, which is why
    // everything is tested again afterwards.
    c.created_ = true;
    c.onCreated();
    if (!c.dying_ && c.enabled_ && c.object_->activeInHierarchy_) enable(c);
}

// The component is fully live and listed before onEnabled runs, so a hook that disables it again
// finds a consistent state for disable() to undo.
void Engine::enable(Component& c) {
    if (c.live_ || c.dying_) return;
    c.live_ = true;
    if (c.hooks_ & Component::kFrameHook) addHook(frameHooks_, 0, c);
    if (c.hooks_ & Component::kFixedHook) addHook(fixedHooks_, 1, c);
    if (c.hooks_ & Component::kLateHook) addHook(lateHooks_, 2, c);
    if (!c.started_) startQueue_.push_back(Ref<Component>(&c));
    c.onEnabled();
}

// The live_ test pairs the hooks: onDisabled runs once for each enable(), even when destruction
// calls this for a component that is already disabled.
void Engine::disable(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    removeFromHooks(c);
    c.onDisabled();
}

void Engine::componentEnabledChanged(Component& c) {
    // Before creation or while hidden, the changed flag is enough: awaken() and propagateActive()
    // read it when the object becomes active.
    if (c.dying_ || !c.created_ || !c.object_->activeInHierarchy_) return;
    if (c.enabled_)
        enable(c);
    else
        disable(c);
}

void Engine::objectActiveChanged(GameObject& o) {
    propagateActive(o);
}

void Engine::propagateActive(GameObject& o) {
    const bool now = (o.parent_ ? o.parent_->activeInHierarchy_ : true) && o.activeSelf_;
    // An unchanged effective state ends the descent. Hiding a child of a hidden parent alters only
    // its own flag, and nothing below it needs a visit.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    if (!o.dying_) {
        // Hooks may add components and so reallocate components_, which would break a direct loop.
        // The raw pointers outlast a destroy() made by a hook, since that only marks.
        std::vector<Component*> comps;
        comps.reserve(o.components_.size());
        for (auto& c : o.components_)
            comps.push_back(c.get());
        for (Component* c : comps) {
            if (o.activeInHierarchy_ != now) return;  // a hook flipped it; that call went on
            if (c->dying_) continue;
            if (now) {
                if (!c->created_) {
                    // Inside a build the hooks wait for its end, like those of new components.
                    if (building_ == 0)
                        awaken(*c);
                    else
                        pendingAwake_.push_back(Ref<Component>(c));
                } else if (c->enabled_) {
                    enable(*c);
                }
            } else {
                disable(*c);
                // Hiding the object ends its components' routines; disabling a single component
                // goes through disable() alone and leaves them to run.
                routines_.stopAll(*c);
            }
        }
    }
    for (GameObject* ch : o.children()) {
        if (o.activeInHierarchy_ != now) return;
        propagateActive(*ch);
    }
}

void Engine::endBuild() {
    // Builds nest: a copy made during a scene build takes the count from 2 to 1 here, and its
    // hooks wait for the scene to finish.
    if (--building_ > 0) return;
    std::vector<Ref<Component>> pending;
    // The count is already 0 and the list is taken away, so a hook that builds something itself
    // gets a fresh list, worked through when that inner build ends.
    pending.swap(pendingAwake_);
    for (const auto& r : pending)
        if (Component* c = r.get(); c && c->object_->activeInHierarchy_) awaken(*c);
}

// ---------------------------------------------------------------------------------------------
// Objects.

GameObject& Engine::makeObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> o(new GameObject(*this, std::move(name)));
    GameObject& ref = *o;
    table_.add(ref);
    ref.parent_ = parent;
    ref.scene_ = sceneGeneration_;
    ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    if (parent)
        parent->children_.push_back(std::move(o));
    else
        roots_.push_back(std::move(o));
    // An object made under a dying parent is dying from the start and is freed with it; the caller
    // still gets a usable reference until then.
    if (parent && parent->dying_) markDying(ref);
    return ref;
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    return makeObject(std::move(name), parent);
}

GameObject& Engine::copyTree(const GameObject& src, GameObject* parent, RefRemap& remap,
                             std::vector<Component*>& made) {
    GameObject& o = makeObject(src.name_, parent);
    o.tag_ = src.tag_;
    o.activeSelf_ = src.activeSelf_;
    // makeObject() looked only at the parent. The object's own flag is added here by assignment,
    // without hooks, before children and components read the result.
    o.activeInHierarchy_ = (parent ? parent->activeInHierarchy_ : true) && o.activeSelf_;
    o.localPosition_ = src.localPosition_;
    o.localRotation_ = src.localRotation_;
    o.localScale_ = src.localScale_;
    remap.add(src, o);
    for (const auto& c : src.components_) {
        if (c->dying_) continue;
        Component& nc = o.attach(c->clone());
        remap.add(*c, nc);
        made.push_back(&nc);
    }
    for (const auto& ch : src.children_)
        if (!ch->dying_) copyTree(*ch, &o, remap, made);
    return o;
}

GameObject& Engine::instantiate(const GameObject& original, GameObject* parent,
                                bool instantiateInWorldSpace) {
    // Declared first, so it ends last: the hooks of the copy run only after it has been placed and
    // its references redirected.
    BuildScope scope(*this);
    RefRemap remap;
    std::vector<Component*> made;
    const Vec3 worldPos = original.position();
    const Quat worldRot = original.rotation();
    GameObject& copy = copyTree(original, parent, remap, made);
    // Otherwise the copied local values apply under the new parent. Without rotation or scale, an
    // original at local x 1 under a parent at 5 stands at 6; under a parent at 10 the copy stands
    // at 11, or at 6 when world space is asked for.
    if (!parent || instantiateInWorldSpace) {
        copy.setPosition(worldPos);
        copy.setRotation(worldRot);
    }
    // Needs the whole tree, because a component may refer to an object that is copied after it.
    for (Component* c : made)
        c->remapRefs(remap);
    return copy;
}

// Takes the subtree out of lookups and frame hooks at once. live_ stays as it was, because
// disable() needs it later to tell which components are still owed onDisabled.
void Engine::markDying(GameObject& o) {
    if (o.dying_) return;
    o.dying_ = true;
    table_.retire(o);
    for (auto& c : o.components_) {
        c->dying_ = true;
        table_.retire(*c);
        removeFromHooks(*c);
    }
    for (auto& ch : o.children_)
        markDying(*ch);
}

void Engine::destroy(GameObject& o, float delay) {
    if (o.dying_) return;
    if (delay > 0) {
        // The delay counts in scaled game time, so it stands still while the time scale is 0.
        // Several delays may be recorded for one object; the earliest takes effect.
        delayedDestroys_.push_back({Ref<GameObject>(&o), time_.time_ + delay});
        return;
    }
    markDying(o);
    // Queued by handle instead of by pointer: a child queued before its ancestor was may already
    // be freed when its entry comes up, and the lookup then finds nothing.
    destroyQueue_.emplace_back(o.handleIndex(), o.handleGeneration());
}

void Engine::destroy(Component& c) {
    if (c.dying_) return;
    c.dying_ = true;
    removeFromHooks(c);
    const auto index = c.handleIndex(), gen = c.handleGeneration();
    table_.retire(c);
    destroyQueue_.emplace_back(index, gen);
}

void Engine::flushDestroyed() {
    // The size is read again on each pass, since hooks may destroy more and append to the queue;
    // those entries go in this same flush. The entry is copied out because appending can
    // reallocate the queue.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        auto [index, gen] = destroyQueue_[i];
        Handleable* h = table_.lookupAny(index, gen);
        if (!h) continue;  // went with an ancestor
        if (auto* o = dynamic_cast<GameObject*>(h))
            finalizeObject(*o);
        else if (auto* c = dynamic_cast<Component*>(h))
            finalizeComponent(*c);
    }
    destroyQueue_.clear();
}

void Engine::finalizeObject(GameObject& o) {
    std::vector<Component*> comps;
    std::function<void(GameObject&)> gather = [&](GameObject& g) {
        for (auto& c : g.components_)
            comps.push_back(c.get());
        for (auto& ch : g.children_)
            gather(*ch);
    };
    gather(o);
    // All components of the subtree are disabled before the first onDestroyed, and none is freed
    // until both rounds are over, so these hooks can still reach their neighbours.
    for (Component* c : comps)
        disable(*c);
    for (Component* c : comps)
        if (c->created_) c->onDestroyed();
    // Hooks above may have added objects under `o`; they go too.
    std::unique_ptr<GameObject> owned;
    auto& from = o.parent_ ? o.parent_->children_ : roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &o; });
    if (it != from.end()) {
        // Ownership moves to a local, so the tree is freed on return, after unregister() has
        // removed it from the handle table, routines and calls.
        owned = std::move(*it);
        from.erase(it);
    }
    unregister(o);
}

// Runs after the last hooks, so it also clears the routines and calls that those hooks started.
void Engine::unregister(GameObject& o) {
    for (auto& c : o.components_) {
        c->dying_ = true;
        c->live_ = false;
        removeFromHooks(*c);
        routines_.stopAll(*c);
        calls_.cancel(*c, {});
        table_.remove(*c);
    }
    for (auto& ch : o.children_)
        unregister(*ch);
    table_.remove(o);
}

void Engine::finalizeComponent(Component& c) {
    disable(c);
    if (c.created_) c.onDestroyed();
    routines_.stopAll(c);
    calls_.cancel(c, {});
    removeFromHooks(c);
    GameObject& o = *c.object_;
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](auto& p) { return p.get() == &c; });
    if (it == o.components_.end()) return;
    // Keeps the component alive past the erase: the table still needs it, and its destructor runs
    // once the object's list is in order again.
    std::unique_ptr<Component> owned = std::move(*it);
    o.components_.erase(it);
    table_.remove(*owned);
}

void Engine::dontDestroyOnLoad(GameObject& o) {
    GameObject* root = &o;
    while (root->parent_)
        root = root->parent_;
    if (root != &o)
        log_.write("core: dontDestroyOnLoad works on root objects; keeping the root " +
                   root->name_);
    // The flag lives on the root alone and covers everything below it; isPersistent() climbs to
    // the root to read it.
    root->persistent_ = true;
}

bool Engine::isPersistent(const GameObject& o) const {
    const GameObject* root = &o;
    while (root->parent_)
        root = root->parent_;
    return root->persistent_;
}

void Engine::clear() {
    // An onDestroyed hook may create new root objects, so this takes several rounds; the limit of
    // 16 ends it when hooks keep making more. Persistent roots go too, unlike in a scene unload.
    for (int guard = 0; guard < 16 && !roots_.empty(); ++guard) {
        std::vector<GameObject*> roots;
        for (auto& r : roots_)
            roots.push_back(r.get());
        for (GameObject* r : roots)
            destroy(*r);
        flushDestroyed();
    }
    startQueue_.clear();
    pendingAwake_.clear();
    delayedDestroys_.clear();
}

// ---------------------------------------------------------------------------------------------
// Lookups.

bool Engine::visitTree(GameObject& o, const std::function<bool(GameObject&)>& fn) const {
    // True means carry on: a dying subtree is passed over and the walk continues with its
    // siblings. False from fn ends the entire walk.
    if (o.dying_) return true;
    if (!fn(o)) return false;
    for (auto& ch : o.children_)
        if (!visitTree(*ch, fn)) return false;
    return true;
}

// Scene objects come before persistent ones, so when both match, the searches that stop at the
// first hit return the one from the scene.
void Engine::forEachObject(const std::function<bool(GameObject&)>& fn) const {
    for (auto& r : roots_)
        if (!r->persistent_ && !visitTree(*r, fn)) return;
    for (auto& r : roots_)
        if (r->persistent_ && !visitTree(*r, fn)) return;
}

std::size_t Engine::objectCount() const {
    std::size_t n = 0;
    forEachObject([&](GameObject&) {
        ++n;
        return true;
    });
    return n;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy_ && o.tag_ == tag) out.push_back(&o);
        return true;
    });
    return out;
}

GameObject* Engine::find(std::string_view name) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy_ && o.name_ == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// Unlike find(), this also returns inactive objects.
GameObject* Engine::findAny(std::string_view name) const {
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (o.name_ == name) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> Engine::rootObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (!r->persistent_ && !r->dying_) out.push_back(r.get());
    return out;
}

std::vector<GameObject*> Engine::persistentObjects() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_)
        if (r->persistent_ && !r->dying_) out.push_back(r.get());
    return out;
}

Component* Engine::findComponentByName(std::string_view typeName, bool includeInactive) const {
    Component* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!includeInactive && !o.activeInHierarchy_) return true;
        found = o.findComponent(typeName);
        return found == nullptr;
    });
    return found;
}

// ---------------------------------------------------------------------------------------------
// Calls by name.

bool Engine::callOperation(Component& target, std::string_view name, const Value& arg) {
    const Operation* op = target.operations().find(name);
    if (!op) {
        log_.write("core: " + std::string(target.typeName()) + " has no operation " +
                   std::string(name));
        return false;
    }
    Value v;
    if (!convertValue(arg, op->param, v)) {
        log_.write("core: " + std::string(target.typeName()) + "." + std::string(name) + " takes " +
                   paramTypeName(op->param));
        return false;
    }
    op->invoke(target, v);
    return true;
}

namespace {

struct Split {
    std::string_view component, operation;
};

// Splits at the last dot: "A.B.Go" gives "A.B" and "Go". Without a dot the component part is
// empty, which callers take as a search through the object's components.
Split splitName(std::string_view s) {
    auto dot = s.rfind('.');
    if (dot == std::string_view::npos) return {{}, s};
    return {s.substr(0, dot), s.substr(dot + 1)};
}

}  // namespace

bool Engine::callOperation(GameObject& target, std::string_view name, const Value& arg) {
    auto [comp, opName] = splitName(name);
    if (comp == "GameObject") {
        if (opName == "SetActive") {
            Value v;
            if (!convertValue(arg, ParamType::Bool, v)) {
                log_.write("core: GameObject.SetActive takes bool");
                return false;
            }
            target.setActive(std::get<bool>(v));
            return true;
        }
        log_.write("core: GameObject has no operation " + std::string(opName));
        return false;
    }
    // The first component in order of addition that has the operation takes the call, and later
    // ones with the same operation are not called.
    if (comp.empty()) {
        for (auto& c : target.components_)
            if (!c->dying_ && c->operations().find(opName)) return callOperation(*c, opName, arg);
        log_.write("core: no component of " + target.name_ + " has operation " +
                   std::string(opName));
        return false;
    }
    Component* c = target.findComponent(comp);
    if (!c) {
        log_.write("core: " + target.name_ + " has no component " + std::string(comp));
        return false;
    }
    return callOperation(*c, opName, arg);
}

// Looks up the operation only to learn how to read the text, then passes the parsed value to
// callOperation(), which resolves the name again and makes the call.
bool Engine::callOperationText(GameObject& target, std::string_view name, std::string_view text) {
    auto [comp, opName] = splitName(name);
    ParamType type = ParamType::None;
    if (comp == "GameObject") {
        type = ParamType::Bool;
    } else {
        Component* c = comp.empty() ? nullptr : target.findComponent(comp);
        if (comp.empty())
            for (auto& k : target.components_)
                if (!k->dying_ && k->operations().find(opName)) c = k.get();
        if (!c) return callOperation(target, name, Value{});  // logs the reason
        const Operation* op = c->operations().find(opName);
        if (!op) return callOperation(*c, opName, Value{});
        type = op->param;
    }
    Value v;
    bool ok = true;
    switch (type) {
        // An operation without a parameter is still called when text is given; the text is
        // ignored.
        case ParamType::None:
            break;
        case ParamType::Int: {
            int i = 0;
            ok = parseInt(text, i);
            v = i;
            break;
        }
        case ParamType::Float: {
            float f = 0;
            ok = parseFloat(text, f);
            v = f;
            break;
        }
        case ParamType::Bool:
            // Only these six spellings pass. "TRUE" or "yes" is refused and logged, not taken as
            // false.
            ok = text == "true" || text == "false" || text == "True" || text == "False" ||
                 text == "1" || text == "0";
            v = text == "true" || text == "True" || text == "1";
            break;
        case ParamType::String:
            v = std::string(text);
            break;
        case ParamType::Object: {
            GameObject* o = findAny(text);
            ok = o != nullptr;
            v = Ref<GameObject>(o);
            break;
        }
    }
    if (!ok) {
        log_.write("core: " + std::string(name) + " cannot take \"" + std::string(text) + "\" as " +
                   paramTypeName(type));
        return false;
    }
    return callOperation(target, name, v);
}

// ---------------------------------------------------------------------------------------------
// Scenes.

int Engine::registerScene(std::string name, std::function<void(Engine&)> build) {
    scenes_.push_back({std::move(name), std::move(build)});
    return static_cast<int>(scenes_.size()) - 1;
}

int Engine::sceneIndexOf(std::string_view name) const {
    // Of two scenes with the same name, the one registered first is found; the other can be loaded
    // only by index.
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Engine::loadScene(std::string_view name) {
    const int i = sceneIndexOf(name);
    if (i < 0) {
        log_.write("core: no scene named " + std::string(name) + " in the build list");
        return false;
    }
    // Only a request. Until the frame's last step takes it up, a later call replaces it.
    pendingScene_ = i;
    return true;
}

bool Engine::loadScene(int index) {
    if (index < 0 || index >= sceneCount()) {
        log_.write("core: no scene with build index " + std::to_string(index));
        return false;
    }
    pendingScene_ = index;
    return true;
}

// Unloads and builds before it returns, so pointers to objects that are not persistent must not be
// used afterwards.
bool Engine::loadSceneNow(int index) {
    if (!loadScene(index)) return false;
    loadPendingScene();
    return true;
}

const std::string& Engine::activeSceneName() const {
    static const std::string none;
    return activeScene_ >= 0 ? scenes_[static_cast<std::size_t>(activeScene_)].name : none;
}

void Engine::loadPendingScene() {
    unloadForPendingScene();
    buildScene();
}

void Engine::unloadForPendingScene() {
    const int index = pendingScene_;
    // Cleared before the hooks of the old scene run, so a loadScene() from one of them stands as a
    // new request.
    pendingScene_ = -1;
    if (index < 0) return;
    for (GameObject* r : rootObjects())
        destroy(*r);
    flushDestroyed();
    sceneToBuild_ = index;
    ++sceneGeneration_;  // what survivors make before the build belongs to the new scene
    const auto systems = systems_;
    for (EngineSystem* s : systems)
        s->sceneChanged(*this);
}

void Engine::buildScene() {
    const int index = sceneToBuild_;
    sceneToBuild_ = -1;
    if (index < 0) return;
    activeScene_ = index;
    {
        // The scope closes before the systems are told, so the waiting onCreated and onEnabled
        // hooks have run by then. activeScene_ is already set, and those hooks see the new scene's
        // name.
        BuildScope scope(*this);
        scenes_[static_cast<std::size_t>(index)].build(*this);
    }
    const auto systems = systems_;
    for (EngineSystem* s : systems)
        s->sceneChanged(*this);
}

// ---------------------------------------------------------------------------------------------
// Application pause.

void Engine::setApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // Collected as Refs before any hook runs: one component's reaction may destroy another, whose
    // Ref then gives null and is skipped.
    std::vector<Ref<Component>> live;
    forEachObject([&](GameObject& o) {
        for (auto& c : o.components_)
            if (c->live_) live.emplace_back(c.get());
        return true;
    });
    for (auto& r : live)
        if (Component* c = r.get()) c->onApplicationPause(paused);
}

}  // namespace pl
