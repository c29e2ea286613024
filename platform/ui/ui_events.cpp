/*
 * Turns a frame of touches and mouse state into calls on pointer handler components.
 * dispatchUiEvents lays out the interface once, builds one PointerFrame per pointer and hit-tests
 * them all against that same draw list. process() then advances the pointer's entry in pointers_,
 * which carries its press, drag and hover targets from frame to frame. An entry stays until its
 * pointer is neither pressed nor hovering.
 */
#include "platform/ui/ui_events.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/internal/ui_tree.h"
#include "platform/ui/rect_transform.h"

namespace pl {

namespace {

// A disabled handler does not count, so handlerAbove() goes on to the parent in search of an
// enabled one.
template <class H>
bool handles(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// `o` or its nearest ancestor with an enabled component that handles H.
template <class H>
GameObject* handlerAbove(GameObject* o) {
    for (; o; o = o->parent())
        if (handles<H>(*o)) return o;
    return nullptr;
}

// Calls `fn` on every enabled H of `o`; components removed or disabled meanwhile are skipped.
template <class H, class F>
void execute(GameObject* o, F&& fn) {
    if (!o) return;
    // The targets are gathered before the first call, because a handler may add or remove
    // components and so disturb a loop over components().
    std::vector<Ref<Component>> targets;
    for (const auto& c : o->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (const auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
}

bool holds(const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& r) {
    return std::find(list.begin(), list.end(), r) != list.end();
}

}  // namespace

GameObject* UiEvents::raycast(Engine& engine, Vec2 p) {
    return raycastUi(layOutAndCollectGraphics(engine), p);
}

bool UiEvents::screenCentreOf(const GameObject& object, Vec2& centre) {
    if (!object.activeInHierarchy()) return false;
    const auto* rt = object.getComponent<RectTransform>();
    if (!rt) return false;
    const Canvas* canvas = rt->rootCanvas();
    if (!canvas || !canvas->isActiveAndEnabled()) return false;
    // A disabled canvas between the object and the root hides all below it, the same rule by which
    // collect() leaves such widgets out of the draw list.
    for (const GameObject* o = &object; o != &canvas->gameObject(); o = o->parent())
        if (const auto* nested = o->getComponent<Canvas>(); nested && !nested->enabled())
            return false;
    const auto corners = rt->screenCorners();
    // The mean of the four corners is the centre of a rotated rectangle too.
    centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    return true;
}

int UiEvents::pressedPointerCount() const {
    return static_cast<int>(std::count_if(pointers_.begin(), pointers_.end(),
                                          [](const auto& p) { return p.second.pressed; }));
}

void UiEvents::dispatchUiEvents(Engine& engine) {
    const std::vector<ShownGraphic> drawOrder = layOutAndCollectGraphics(engine);

    std::vector<PointerFrame> frames;
    if (const Input* in = engine.services().find<Input>()) {
        for (const Touch& t : in->touches()) {
            PointerFrame f;
            f.id = t.fingerId;
            f.position = t.position;
            f.delta = t.deltaPosition;
            f.down = t.phase == TouchPhase::Began;
            // A cancelled touch also counts as up, so process() ends the press and sends the up
            // event; the cancelled flag then holds back only the click.
            f.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
            f.cancelled = t.phase == TouchPhase::Cancelled;
            frames.push_back(f);
        }
        if (in->mouseIsOwnPointer()) {
            PointerFrame f;
            f.id = kMousePointerId;
            f.position = in->mousePosition();
            f.delta = in->mouseDelta();
            f.down = in->getMouseButtonDown(0);
            f.up = in->getMouseButtonUp(0);
            f.hovers = true;
            frames.push_back(f);
        }
    }
    // A pointer that vanished without a release (the mouse became a touch, a lost finger) is
    // released as cancelled.
    for (const auto& [id, state] : pointers_) {
        const bool present = std::any_of(frames.begin(), frames.end(),
                                         [id = id](const PointerFrame& f) { return f.id == id; });
        if (present) continue;
        // The release is queued, not processed here, because process() may erase from pointers_
        // while this loop walks it. Reusing the last position means no drag is sent with the
        // release.
        PointerFrame f;
        f.id = id;
        f.position = state.lastPosition;
        f.up = f.cancelled = true;
        frames.push_back(f);
    }
    for (const PointerFrame& f : frames)
        process(f, raycastUi(drawOrder, f.position));
}

PointerEvent UiEvents::eventFor(const PointerFrame& f, const PointerState& s,
                                GameObject* hit) const {
    PointerEvent e;
    e.pointerId = f.id;
    e.position = f.position;
    e.delta = f.delta;
    e.pressPosition = s.pressPosition;
    e.current = Ref<GameObject>(hit);
    e.pressed = s.press;
    return e;
}

void UiEvents::process(const PointerFrame& f, GameObject* hit) {
    // A pointer seen for the first time gets a blank, unpressed entry here.
    PointerState& s = pointers_[f.id];
    if (f.down && !s.pressed) {
        s.pressed = true;
        s.pressPosition = s.lastPosition = f.position;
        GameObject* down = handlerAbove<PointerDownHandler>(hit);
        // A down handler anywhere above the hit wins over a click handler, even a nearer one. For
        // a plain label inside an object that handles only clicks, the search climbs from the
        // label and that object takes the press.
        s.press = Ref<GameObject>(down ? down : handlerAbove<PointerClickHandler>(hit));
        s.drag = Ref<GameObject>(handlerAbove<PointerDragHandler>(hit));
        const PointerEvent e = eventFor(f, s, hit);
        updateHover(s, hit, e);
        execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.onPointerDown(e); });
    } else if (s.pressed) {
        const PointerEvent e = eventFor(f, s, hit);
        updateHover(s, hit, e);
        // The press stored its own position as the last one, so a pointer held still sends no
        // drag. The drag target was fixed at the press and does not depend on what is under the
        // pointer now.
        if (f.position != s.lastPosition) {
            s.lastPosition = f.position;
            execute<PointerDragHandler>(s.drag.get(),
                                        [&](PointerDragHandler& h) { h.onPointerDrag(e); });
        }
    } else if (f.hovers) {
        s.lastPosition = f.position;
        updateHover(s, hit, eventFor(f, s, hit));
    }

    // This is not an else branch: when down and up are both set in one frame, the press above and
    // this release both run, so a quick click is not lost.
    if (f.up && s.pressed) {
        // The event is built before the press is cleared, so it still names the pressed object.
        // The state is cleared before the handlers run, so they already find this pointer
        // released, for instance in pressedPointerCount().
        const PointerEvent e = eventFor(f, s, hit);
        GameObject* pressed = s.press.get();
        s.pressed = false;
        s.press.reset();
        s.drag.reset();
        execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(e); });
        // The nearest click handler under the release must be the very object that took the press.
        // Sliding off it before lifting gives an up event but no click.
        if (!f.cancelled && pressed && handlerAbove<PointerClickHandler>(hit) == pressed)
            execute<PointerClickHandler>(pressed,
                                         [&](PointerClickHandler& h) { h.onPointerClick(e); });
    }

    if (!s.pressed && !f.hovers) {  // a lifted finger, or a pointer that went away
        // The exits come before the erase, because s refers into the map entry and is invalid once
        // that is gone.
        if (!s.hovered.empty()) updateHover(s, nullptr, eventFor(f, s, nullptr));
        pointers_.erase(f.id);
    }
}

// The hit object and all its ancestors count as hovered. Moving from the chain label, button,
// canvas to button, canvas therefore sends one exit, to the label, and no enter. A null hit gives
// an empty chain, which exits everything.
void UiEvents::updateHover(PointerState& s, GameObject* hit, const PointerEvent& e) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* o = hit; o; o = o->parent())
        chain.emplace_back(o);
    if (chain == s.hovered) return;
    const std::vector<Ref<GameObject>> old = std::move(s.hovered);
    // The new chain is stored before any handler is called. Exits are then sent before enters,
    // both from the leaf upward.
    s.hovered = chain;
    for (const auto& r : old)
        if (!holds(chain, r))
            execute<PointerExitHandler>(r.get(),
                                        [&](PointerExitHandler& h) { h.onPointerExit(e); });
    for (const auto& r : chain)
        if (!holds(old, r))
            execute<PointerEnterHandler>(r.get(),
                                         [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
}

}  // namespace pl
