#pragma once
// The play screen's builders and what they share while "SampleScene" is assembled: the world
// (camera, plane, creatures, markers, templates) and the user interface (panels, grids,
// controls), each part in a file of its own. buildPlayScreen (sample_scene.h) runs them in
// order and then points the components at one another.

#include <memory>
#include <vector>

#include "content/creature_catalogue.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine.h"

namespace pl {
class Material;
}

namespace pellora {

class OyunYoneticisi;
class PanelManager;
class PuanManager;
class SelectPlanePlacer;

namespace play {

// The placement plane's scale. It sets the pace of the joystick (a full push slides the plane
// 2 x scale units a frame at 60 frames a second: with 0.066, about 8 units a second, across the
// 16 units of floor a portrait screen shows at the plane in 2 s) and of the creatures' steps;
// the creatures sit under a holder that undoes it, and their state speeds are divided by it,
// so they keep their size and their pace.
inline constexpr float kPlaneScale = 0.066f;

struct PlayScreen {
    explicit PlayScreen(pl::Engine& e, const CreatureCatalogue& c) : engine(e), catalogue(c) {}

    pl::Engine& engine;
    const CreatureCatalogue& catalogue;
    std::shared_ptr<pl::Material> material;  // white, lit: the stand-in bodies' vertex colours

    // The root object's and the plane's components, made first so every builder can fill them.
    OyunYoneticisi* oy = nullptr;
    PanelManager* panelManager = nullptr;
    PuanManager* points = nullptr;
    SelectPlanePlacer* placer = nullptr;

    // World.
    pl::GameObject* camera = nullptr;
    pl::GameObject* sceneObj = nullptr;
    pl::GameObject* plane = nullptr;
    pl::GameObject* creatureHolder = nullptr;  // under the plane, undoing its scale
    pl::GameObject* rayPlane = nullptr;
    pl::GameObject* kup = nullptr;
    pl::GameObject* ok = nullptr;
    pl::GameObject* jewelSound = nullptr;
    pl::GameObject* jewelTemplate = nullptr;
    pl::GameObject* shockWaveTemplate = nullptr;
    std::vector<pl::GameObject*> creatures;  // in creature-index order

    // User interface.
    pl::GameObject* canvas = nullptr;     // "anaCanvas" of the app shell, or our own canvas
    pl::GameObject* root = nullptr;       // the play screen, under "bodyPanel" or the canvas
    pl::GameObject* templates = nullptr;  // hidden holder of the UI templates
    pl::GameObject* coinText = nullptr;
    pl::GameObject* coinTarget = nullptr;
    pl::GameObject* coinTemplate = nullptr;
    pl::GameObject* animButtonTemplate = nullptr;
    std::vector<pl::GameObject*> panels;  // PanelManager order: game, menu, animals, fish, bonus
    pl::GameObject* animButtonPanel = nullptr;
};

// Sounds the generator has not made yet: silent clips with the given name.
pl::AudioClipPtr silentClip(const std::string& name);

// The catalogue of this engine: loaded once and kept as a service.
const CreatureCatalogue& playCatalogue(pl::Engine& engine);

// Each builder adds its part; the order is that of buildPlayScreen.
void buildPlayWorld(PlayScreen& s);
void buildPlayCreatures(PlayScreen& s);
void buildPlayUiRoot(PlayScreen& s);
void buildGamePanel(PlayScreen& s);
void buildMainMenuPanel(PlayScreen& s);
void buildGridPanels(PlayScreen& s);
void buildBonusPanel(PlayScreen& s);
void buildPlayLife(PlayScreen& s);
// Sets the fields of the root object's components, the plane's and the creatures'.
void wirePlayScreen(PlayScreen& s);

}  // namespace play
}  // namespace pellora
