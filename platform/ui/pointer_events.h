#pragma once
// Pointer events and the handler mix-ins a component derives to receive them.
//
//   class Stick : public pl::ComponentOf<Stick>, public pl::PointerDownHandler,
//                 public pl::PointerDragHandler {
//       PL_COMPONENT("Stick");
//       ...
//   };
//
// An event goes to the object under the pointer or its nearest ancestor that has an enabled
// component handling it, and there to every such component. Enter and exit go to each object
// the pointer enters or leaves (the object hit and its ancestors). Up goes to the object that
// took the press; drag to the nearest drag handler above the object pressed; click to the
// pressed object when the release happens over it.

#include "platform/core/handle.h"
#include "platform/math/vec.h"

namespace pl {

class Camera;
class GameObject;

struct PointerEvent {
    int pointerId = 0;                   // the finger's id; -1 for a mouse of its own
    Vec2 position;                       // screen pixels, origin bottom left
    Vec2 delta;                          // pixels moved since the previous frame
    Vec2 pressPosition;                  // where the press happened
    Camera* pressEventCamera = nullptr;  // the camera of the press; null on overlay canvases
    Ref<GameObject> current;             // the widget under the pointer now (may be empty)
    Ref<GameObject> pressed;             // the object that took the press (may be empty)
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& e) = 0;
};

class PointerDragHandler {
  public:
    virtual ~PointerDragHandler() = default;
    virtual void onPointerDrag(const PointerEvent& e) = 0;
};

class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEvent& e) = 0;
};

class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEvent& e) = 0;
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& e) = 0;
};

}  // namespace pl
