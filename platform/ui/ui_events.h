#pragma once
// The user-interface event system (frame step 4). From this frame's touches and the mouse (see
// Input), it hit-tests the shown widgets in draw order (the top-most wins) and sends pointer
// events to the components that handle them (see pointer_events.h):
//   - enter / exit as the pointer comes over a widget or leaves it; a finger enters when it
//     presses and exits when it lifts, a mouse of its own hovers;
//   - down on a press, up on the release (to the object that took the press);
//   - drag each frame the pointer moves while pressed (to the drag handler above the widget
//     pressed, wherever the pointer is);
//   - click on a release over the object that took the press (not for a cancelled touch).
// The layout pass runs first, so hit tests see this frame's placements. Each finger is a
// pointer of its own (id = finger id); a mouse of its own has id -1. Without an
// Input service there are no pointers.

#include <map>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/system.h"
#include "platform/math/vec.h"
#include "platform/ui/pointer_events.h"

namespace pl {

class GameObject;

class UiEvents : public EngineSystem {
  public:
    static constexpr int kMousePointerId = -1;

    // Step 4: pointer events.
    void dispatchUiEvents(Engine& engine) override;

    // The top-most shown widget that takes pointer input at screen point `p`, or null.
    static GameObject* raycast(Engine& engine, Vec2 p);
    // The centre of `object`'s rectangle in screen pixels (for a scenario's tap); false when the
    // object is hidden, has no rectangle or lies under no shown canvas.
    static bool screenCentreOf(const GameObject& object, Vec2& centre);

    // The number of pointers now pressed (for tests and diagnostics).
    int pressedPointerCount() const;

  private:
    struct PointerState {
        bool pressed = false;
        Vec2 pressPosition;
        Vec2 lastPosition;
        Ref<GameObject> press;                 // took the press (down handler, else click handler)
        Ref<GameObject> drag;                  // drag handler above the widget pressed
        std::vector<Ref<GameObject>> hovered;  // entered objects, leaf first
    };
    struct PointerFrame {
        int id = 0;
        Vec2 position;
        Vec2 delta;
        bool down = false;       // pressed this frame
        bool up = false;         // released this frame
        bool cancelled = false;  // the release is a cancellation
        bool hovers = false;     // follows the pointer while not pressed (a mouse)
    };

    void process(const PointerFrame& f, GameObject* hit);
    void updateHover(PointerState& s, GameObject* hit, const PointerEvent& e);
    PointerEvent eventFor(const PointerFrame& f, const PointerState& s, GameObject* hit) const;

    std::map<int, PointerState> pointers_;
};

}  // namespace pl
