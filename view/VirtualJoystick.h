#pragma once
// The on-screen stick that slides the placement plane. Pressing or dragging on the background
// deflects the knob; the deflection (length at most 1) turns with the view camera's yaw, and
// the placement plane reads it every frame as speeds per frame through Horizontal() and
// Vertical(). Without a deflection they pass on the platform's axes.

#include <string>

#include "platform/core/component.h"
#include "platform/math/vec.h"
#include "platform/ui/pointer_events.h"

namespace pl {
class Image;
}

namespace pellora {

class VirtualJoystick : public pl::ComponentOf<VirtualJoystick>,
                        public pl::PointerDownHandler,
                        public pl::PointerDragHandler,
                        public pl::PointerUpHandler {
    PL_COMPONENT("VirtualJoystick");

  public:
    pl::Ref<pl::Image> bgImg;        // the background: the widget this component sits on
    pl::Ref<pl::Image> joystickImg;  // the knob: the background's first child
    pl::Vec3 inputVector;            // x horizontal, y 0, z vertical; length at most 1
    std::string JoystickTur;         // "dikey": knob moves vertically, "yatay": horizontally
    pl::Ref<pl::GameObject> cam;     // the view camera whose yaw the stick follows

    // Finds the background and the knob.
    void onFirstEnabled() override;
    // Turns the stick in the screen plane by the camera's yaw.
    void onFrame() override;

    // A press does what a drag does: the knob follows the pointer.
    void onPointerDown(const pl::PointerEvent& e) override { OnDrag(e); }
    void onPointerDrag(const pl::PointerEvent& e) override { OnDrag(e); }
    // Back to the centre.
    void onPointerUp(const pl::PointerEvent& e) override;

    // The horizontal reading, a speed per frame (logged while deflected).
    float Horizontal() const;
    // The vertical reading, a speed per frame.
    float Vertical() const;

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    void OnDrag(const pl::PointerEvent& e);
    float axis(const char* name) const;
};

}  // namespace pellora
