#pragma once
// "Garaj", build index 1: the paint-colour scene. A toy car whose body (named and tagged "body")
// is repainted by six stored colour buttons (ColorChange) and by try-on buttons that store
// nothing (Buttons); BaslangicSahne on the body brings the stored colour back at every start.
// Beside the car stand the bubble shooter and a shockwave, with a panel of their own.

#include "platform/core/engine.h"

namespace pellora {

// Builds the whole scene: camera, light, floor, car, shooter, shockwave and the user interface.
void buildGarajScene(pl::Engine& engine);

namespace garaj {

inline constexpr const char* kSceneName = "Garaj";
inline constexpr const char* kCanvas = "GarajCanvas";
inline constexpr const char* kManager = "GarajManager";  // ColorChange, Buttons, StartScene
inline constexpr const char* kCar = "Araba";             // SpinLogic: drag to turn the car
inline constexpr const char* kBody = "body";             // tagged "body": renderer, BaslangicSahne
inline constexpr const char* kBodyTag = "body";
inline constexpr const char* kBackButton = "GeriButton";         // to "SampleScene"
inline constexpr const char* kPaintPanel = "RenkPanel";          // the six stored colours
inline constexpr const char* kTryPanel = "DenePanel";            // the try-on colours
inline constexpr const char* kBubblesToggle = "BaloncukButton";  // shows the bubbles panel
// The six stored colour buttons, in table order (black .. white).
inline constexpr const char* kPaintButtons[6] = {"RenkSiyah",   "RenkYesil", "RenkSari",
                                                 "RenkKirmizi", "RenkPembe", "RenkBeyaz"};
// The try-on buttons: "DeneRenk0" .. "DeneRenk3".
inline constexpr const char* kTryButtonPrefix = "DeneRenk";
inline constexpr const char* kSteerStick = "SteerStick";  // knob sideways only: turns the car
inline constexpr const char* kDriveStick = "DriveStick";  // knob up and down only: drives it
inline constexpr const char* kStar = "GarajStar";         // spins and pulses by the title
inline constexpr int kTryButtonCount = 4;

// The toy car under a new root kCar at `position`, its body tagged "body"; returns the body.
pl::GameObject& buildToyCar(pl::Engine& engine, pl::Vec3 position, float yaw);
// The canvas with the paint panels, the back button and the bubbles toggle; returns the canvas.
pl::GameObject& buildGarajPanels(pl::Engine& engine, pl::GameObject& manager);

}  // namespace garaj

}  // namespace pellora
