// Panel 4, the bonus panel that the flying-creature button leads to: the offered creature in the
// middle and its neighbours in the list on either side; each opens its creature without the
// lock test.

#include "game/OyunYoneticisi.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/play_screen.h"
#include "scenes/play_screen_names.h"
#include "scenes/play_widgets.h"

namespace pellora::play {

namespace {

// A button with children 0..3, child 3 showing a creature's picture.
pl::GameObject& bonusButton(PlayScreen& s, pl::GameObject& panel, const char* name, float x,
                            float size, const char* op) {
    pl::Engine& e = s.engine;
    pl::Button& b =
        uiButton(e, name, panel, at(0.5f, 0.5f, {x, 0}, {size, size}), "", colors::kButton);
    pl::GameObject& o = b.gameObject();
    uiImage(e, "Background", o, fill(8), colors::kPanel).raycastTarget = false;
    uiText(e, "Label", o, "Open", 36, at(0.5f, 0, {0, 34}, {size, 50}));
    uiImage(e, "Frame", o, fill(28), pl::Color(1, 1, 1, 0.25f)).raycastTarget = false;
    uiImage(e, "Picture", o, fill(40), pl::Color(1, 1, 1, 0)).raycastTarget = false;
    bindClick(b, *s.sceneObj, op);
    // The creature opens on the placement screen, where the drop brings the menus' toggles
    // out again.
    for (const char* toggle : {kSolMenuButton, kAltMenuButton})
        if (pl::GameObject* t = e.findAny(toggle)) bindClick(b, *t, "GameObject.SetActive", false);
    return o;
}

}  // namespace

void buildBonusPanel(PlayScreen& s) {
    pl::Engine& e = s.engine;
    OyunYoneticisi& oy = *s.oy;
    pl::GameObject& panel =
        uiImage(e, kBonusPanel, *s.root, fill(), pl::Color(0.05f, 0.08f, 0.16f, 0.9f)).gameObject();
    s.panels.push_back(&panel);
    uiText(e, "Title", panel, "Bonus creatures", 80, at(0.5f, 1, {0, -300}, {900, 140}));
    oy.bonusBtnSolObj =
        &bonusButton(s, panel, kBonusSolButton, -340, 260, "OyunYoneticisi.BonusPanelSolBtnClick");
    oy.bonusUcanBtnObj =
        &bonusButton(s, panel, kBonusUcanButton, 0, 340, "OyunYoneticisi.BonusPanelUcanBtnClick");
    oy.bonusBtnSagObj =
        &bonusButton(s, panel, kBonusSagButton, 340, 260, "OyunYoneticisi.BonusPanelSagBtnClick");
    pl::Button& close = uiButton(e, kBonusCloseButton, panel, at(0.5f, 0, {0, 300}, {360, 140}),
                                 "Back", colors::kDanger);
    bindClick(close, *s.sceneObj, "PanelManager.PanelOneGetir", 1);
}

}  // namespace pellora::play
