#pragma once
// A diagnostic for scenarios, attached by the scenario runner (never by a shipped scene): checks
// the state of the view's objects and scripts the device stand-ins of headless runs, reporting
// in log lines that a scenario expects.
//
//   call @ViewProbe ViewProbe.Check "euler CameraImage -180 180 90"
//   expect-log "probe: ok euler CameraImage -180 180 90"
//
// Check kinds (the numbers come last, the object's name before them may hold spaces):
//   euler NAME X Y Z      the local rotation equals the one of these Euler angles
//   rotation NAME X Y Z W the local rotation equals this quaternion
//   scale NAME X Y Z      the local scale
//   ratio NAME R          the aspect-ratio fitter's ratio
//   stick NAME X Y Z      the VirtualJoystick's inputVector
//   knob NAME X Y         the VirtualJoystick's knob position
//   reading NAME H V      the VirtualJoystick's Horizontal() and Vertical()
//   active NAME 1|0       the object acts (shown with all its ancestors)
// A match logs "probe: ok " and the check as given; a mismatch "probe: FAILED KIND NAME: have
// ..., want ...".
//
// Scripting (headless stand-ins only):
//   Feed "W H ROTATION mirrored|plain"  what the scripted camera feed delivers
//   Attitude "X Y Z W"                  the scripted gyroscope's attitude
//   PhotoFile "NAME"                    reads a PNG in the cache folder (or a path) and logs
//                                       "probe: photo NAME WxH colour type T bit depth B"
// Touching (through the input service, like the scenario's touch):
//   TouchAt "NAME ID down|move|up FX FY"  finger ID at the centre of UI object NAME moved by FX
//                                         of its width and FY of its height along its own
//                                         axes (0.5 0 is its right edge, turned with it)
//   HitAt "NAME"  logs "probe: the pointer at NAME hits OTHER": the widget a touch at NAME's
//                 centre would reach
// Framing:
//   Framing "NAME"  where the drawn bodies of the 3D object NAME lie on the screen, as seen by
//                   the main camera: logs "probe: NAME framed in the middle" when the middle
//                   of their box lies within the middle half across and the middle 40 % up, its
//                   height is at least a tenth of the screen's and it is wholly on the screen,
//                   else "probe: NAME not framed: ..." with the box in pixels

#include <string>

#include "platform/core/component.h"

namespace pl {
class GameObject;
}

namespace pellora {

class ViewProbe : public pl::ComponentOf<ViewProbe> {
    PL_COMPONENT("ViewProbe");

  public:
    void Check(std::string spec);
    void Feed(std::string spec);
    void Attitude(std::string spec);
    void PhotoFile(std::string name);
    void TouchAt(std::string spec);
    void HitAt(std::string name);
    void Framing(std::string name);

    const pl::OperationTable& operations() const override;
};

// Puts every scenario probe on `holder`.
void attachScenarioProbes(pl::GameObject& holder);

}  // namespace pellora
