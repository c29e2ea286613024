// The play screen of "SampleScene": the world, the creatures and the panels, assembled in
// order and then pointed at one another. Names other builders rely on: play_screen_names.h.

#include "scenes/play_screen.h"

#include "game/Fish2.h"
#include "game/OyunYoneticisi.h"
#include "game/PanelManager.h"
#include "platform/ui/rect_transform.h"
#include "scenes/play_generated.h"
#include "scenes/play_screen_names.h"
#include "scenes/sample_scene.h"

namespace pellora {

namespace play {

pl::AudioClipPtr silentClip(const std::string& name) {
    constexpr int kRate = 22050;
    return pl::AudioClip::fromSamples(name, std::vector<float>(kRate / 10), 1, kRate);
}

void wirePlayScreen(PlayScreen& s) {
    s.panelManager->panellerObj.assign(s.panels.begin(), s.panels.end());
    s.oy->ucanBtnHayvanlar = s.catalogue.flyingIndices();
    auto* buttonPanel = s.animButtonPanel->getComponent<pl::RectTransform>();
    for (pl::GameObject* creature : s.creatures) {
        auto* mover = creature->getComponent<Fish2>();
        mover->prefButton = s.animButtonTemplate;
        mover->ParentPanel = buttonPanel;
    }
    // The main menu first; the point total above every panel.
    for (std::size_t i = 0; i < s.panels.size(); ++i)
        s.panels[i]->setActive(i == 1);
    if (s.coinText && s.coinText->parent()) s.coinText->parent()->setAsLastSibling();
    // The win picture above every control of the game panel.
    if (pl::GameObject* win = s.oy->imgWinObj.get()) win->setAsLastSibling();
}

}  // namespace play

void buildPlayScreen(pl::Engine& engine) {
    play::PlayScreen s(engine, play::playCatalogue(engine));
    play::buildPlayWorld(s);
    play::buildPlayCreatures(s);
    play::buildPlayUiRoot(s);
    play::buildGamePanel(s);
    play::buildMainMenuPanel(s);
    play::buildGridPanels(s);
    play::buildBonusPanel(s);
    play::buildPlayLife(s);
    play::wirePlayScreen(s);
    play::useGeneratedMusic(s);
    engine.log().write("play: screen ready with " + std::to_string(s.creatures.size()) +
                       " creatures");
}

}  // namespace pellora
