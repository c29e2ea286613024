#pragma once
// The home of the bubble shooter and the shockwave: a turret beside the car of "Garaj" with its
// bubble template, a shockwave on the floor, and a panel (hidden until its toggle is pressed)
// with the shoot button (held), the bubble colour buttons, the clear button and the burst
// button. Also the wiring that turns any burst look into a Shockwave, which the play screen's
// burst template gets in buildDecor.

#include <vector>

#include "platform/core/engine.h"

namespace pellora {

namespace bubbles {

inline constexpr const char* kTurret = "Turret";
inline constexpr const char* kFirePoint = "FirePoint";
inline constexpr const char* kTemplates = "BubbleTemplates";  // hidden holder
inline constexpr const char* kBubbleTemplate = "BubbleTemplate";
inline constexpr const char* kBubbleTag = "bubble";
inline constexpr const char* kShockwave = "Shockwave";
inline constexpr const char* kShockwaveFX = "ShockwaveFX";
inline constexpr const char* kShockwaveLight = "ShockwaveLight";
inline constexpr const char* kPanel = "BaloncukPanel";
inline constexpr const char* kShootButton = "AtesButton";     // held: salvos of bubbles
inline constexpr const char* kClearButton = "TemizleButton";  // removes every bubble
inline constexpr const char* kBurstButton = "PatlatButton";   // the shockwave
inline constexpr const char* kCloseButton = "KapatButton";    // back to the paint panels
// The bubble colour buttons: "BaloncukRenk0" .. "BaloncukRenk3".
inline constexpr const char* kColourButtonPrefix = "BaloncukRenk";
inline constexpr int kColourButtonCount = 4;

// The turret with its template and the shockwave, in the 3D world.
void buildBubbleWorld(pl::Engine& engine, pl::Vec3 turretPosition, pl::Vec3 shockwavePosition);
// The panel under `parent` (hidden), bound to the turret and the shockwave; `hidesWhenShown`
// are hidden while the panel is shown and come back when it closes. Returns the panel.
pl::GameObject& buildBubblePanel(pl::Engine& engine, pl::GameObject& parent,
                                 const std::vector<pl::GameObject*>& hidesWhenShown);

// Turns `burst`, whose look is the renderer on itself, into a Shockwave: the look moves to a
// child kShockwaveFX (shown only during a burst), a point light kShockwaveLight is added, and
// with `burstWhenShown` each showing of the object (a copy of a template) starts a burst.
void wireShockwave(pl::Engine& engine, pl::GameObject& burst, float rangeStart, float rangeEnd,
                   bool burstWhenShown);

}  // namespace bubbles

}  // namespace pellora
