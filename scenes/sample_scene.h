#pragma once
// "SampleScene", the first scene: the application object, the loading canvas, the banner canvas,
// the first-opening screen and the play screen. Assembled by the builders below, in this order;
// each owns its objects; the view controls get the play screen's objects from its PlayScreen.

#include "platform/core/engine.h"

namespace pellora {

namespace play {
struct PlayScreen;
}

void buildSampleScene(pl::Engine& engine);

// The application object, "anaCanvas" with "bantPanel" and "bodyPanel", the loading canvas, the
// banner canvas, the first-opening screen, "AdsCanvas", "musicobject" and "pausebutton".
void buildAppShell(pl::Engine& engine);
// The 3D world and the play screen: camera, plane, creatures, jewels, markers, and the panels,
// grids and controls under "bodyPanel". The second form leaves what it made in `screen`.
void buildPlayScreen(pl::Engine& engine);
void buildPlayScreen(play::PlayScreen& screen);
// The camera-feed background, the gyroscope camera, the joystick, the enlarge and shrink
// buttons, the ray switches, the photo button and the follow view, wired onto what the play
// screen made.
void buildViewControls(const play::PlayScreen& screen);
// What needs the play screen in place: the wait panel as the last child of "bodyPanel", the ad
// facade on "sceneObj" and the layout references of the application object.
void finishAppShell(pl::Engine& engine);
// Motion behaviours and effects where the screens want life.
void buildDecor(pl::Engine& engine);
// The main menu's button to the paint-colour scene.
void buildGarageEntry(pl::Engine& engine);

}  // namespace pellora
