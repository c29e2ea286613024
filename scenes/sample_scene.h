#pragma once
// "SampleScene", the first scene: the application object, the loading canvas, the banner canvas,
// the first-opening screen and the play screen. Assembled by the builders below, in this order;
// each owns its objects and finds the others' by name or tag.

#include "platform/core/engine.h"

namespace pellora {

void buildSampleScene(pl::Engine& engine);

// The application object, "anaCanvas" with "bantPanel" and "bodyPanel", the loading canvas, the
// banner canvas, the first-opening screen, "AdsCanvas", "musicobject" and "pausebutton".
void buildAppShell(pl::Engine& engine);
// The 3D world and the play screen: camera, plane, creatures, jewels, markers, and the panels,
// grids and controls under "bodyPanel".
void buildPlayScreen(pl::Engine& engine);
// The camera-feed background, the gyroscope camera, the joystick, the enlarge and shrink
// buttons, the ray switches, the photo button and the follow view.
void buildViewControls(pl::Engine& engine);
// What needs the play screen in place: the wait panel as the last child of "bodyPanel", the ad
// facade on "sceneObj" and the layout references of the application object.
void finishAppShell(pl::Engine& engine);
// Motion behaviours and effects where the screens want life.
void buildDecor(pl::Engine& engine);
// The main menu's button to the paint-colour scene.
void buildGarageEntry(pl::Engine& engine);

}  // namespace pellora
