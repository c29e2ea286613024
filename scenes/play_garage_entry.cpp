// The way from the play screen to the paint-colour scene: a button on the main menu.

#include "app/StartScene.h"
#include "platform/ui/button.h"
#include "scenes/play_screen_names.h"
#include "scenes/play_widgets.h"
#include "scenes/sample_scene.h"

namespace pellora {

void buildGarageEntry(pl::Engine& engine) {
    pl::GameObject* menu = engine.findAny(play::kMainMenuPanel);
    if (!menu) return;
    pl::Button& garage =
        play::uiButton(engine, "GarageButton", *menu, play::at(0.5f, 0.5f, {0, -330}, {620, 200}),
                       "Garage", pl::Color(0.45f, 0.8f, 0.4f, 1));
    garage.gameObject().addComponent<StartScene>();
    play::bindClick(garage, garage.gameObject(), "StartScene.StartGarajeScene");
}

}  // namespace pellora
