/*
 * Turns a pointer position into a deflection and a knob position. OnDrag writes inputVector,
 * onPointerUp clears it, and Horizontal() and Vertical() read whatever the last event left. Each
 * reading falls back to the platform's axis by itself when its own component is zero.
 */
#include "view/VirtualJoystick.h"

#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace pellora {

void VirtualJoystick::onFirstEnabled() {
    bgImg = getComponent<pl::Image>();
    pl::GameObject* knob = gameObject().child(0);
    joystickImg = knob ? knob->getComponent<pl::Image>() : nullptr;
}

void VirtualJoystick::onFrame() {
    if (!cam) return;
    // Only z follows the camera; the stick's own x and y are written back unchanged.
    const pl::Vec3 own = gameObject().eulerAngles();
    gameObject().setEulerAngles({own.x, own.y, cam->eulerAngles().y});
}

void VirtualJoystick::OnDrag(const pl::PointerEvent& e) {
    auto* bg = bgImg ? bgImg->getComponent<pl::RectTransform>() : nullptr;
    if (!bg) return;
    // 1. The pointer as a point of the background's plane; a miss leaves the stick alone.
    pl::Vec2 p;
    if (!bg->screenPointToLocalPoint(e.position, e.pressEventCamera, p)) return;
    // 2. Measured from the pivot in widths and heights of the background.
    const pl::Rect r = bg->rect();
    // A background without width or height would make the divisions below divide by zero.
    if (r.width == 0 || r.height == 0) return;
    // On a background 300 wide, a point 150 right of the pivot gives 0.5; the knob then moves 50
    // and Horizontal() reads about 0.167.
    const float nx = p.x / r.width, ny = p.y / r.height;
    // 3. At most length 1.
    inputVector = {nx, 0, ny};
    if (inputVector.length() > 1) inputVector = inputVector.normalized();
    // 4. The knob, limited by the mode.
    auto* knob = joystickImg ? joystickImg->getComponent<pl::RectTransform>() : nullptr;
    // The deflection is already stored, so a stick without a knob still gives readings.
    if (!knob) return;
    const float kx = inputVector.x * r.width / 3, ky = inputVector.z * r.height / 3;
    // The mode holds back the knob only; inputVector keeps both components.
    if (JoystickTur == "dikey")
        knob->setAnchoredPosition({0, ky});
    else if (JoystickTur == "yatay")
        knob->setAnchoredPosition({kx, 0});
    else
        knob->setAnchoredPosition({kx, ky});
}

void VirtualJoystick::onPointerUp(const pl::PointerEvent&) {
    inputVector = {};
    if (auto* knob = joystickImg ? joystickImg->getComponent<pl::RectTransform>() : nullptr)
        knob->setAnchoredPosition({0, 0});
}

float VirtualJoystick::axis(const char* name) const {
    // Divided by 3 like the deflection, so an axis value of 1 reads the same as a deflection of 1.
    return engine().services().get<pl::Input>().getAxis(name) / 3;
}

float VirtualJoystick::Horizontal() const {
    if (inputVector.x != 0) {
        const float v = inputVector.x / 3;
        log(pl::toText(v));
        return v;
    }
    return axis("Horizontal");
}

float VirtualJoystick::Vertical() const {
    if (inputVector.z != 0) return inputVector.z / 3;
    return axis("Vertical");
}

const pl::OperationTable& VirtualJoystick::operations() const {
    // The readings are queries; called by name their value is dropped.
    static const pl::OperationTable table{
        {"Horizontal", pl::ParamType::None,
         [](pl::Component& c, const pl::Value&) { static_cast<VirtualJoystick&>(c).Horizontal(); }},
        {"Vertical", pl::ParamType::None,
         [](pl::Component& c, const pl::Value&) { static_cast<VirtualJoystick&>(c).Vertical(); }},
    };
    return table;
}

void VirtualJoystick::remapRefs(const pl::RefRemap& remap) {
    remap(bgImg);
    remap(joystickImg);
    remap(cam);
}

}  // namespace pellora
