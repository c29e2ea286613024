// Panel 1, the main menu: the ways to the animal and fish panels and the points panel with the
// one-time coin bonus (whose coins fly to the point total). Also the win picture with the two
// collect buttons of the score counter, which lies over the game panel.

#include "game/JewelReward.h"
#include "game/NumberCounter.h"
#include "game/OyunYoneticisi.h"
#include "game/PuanManager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/play_screen.h"
#include "scenes/play_screen_names.h"
#include "scenes/play_widgets.h"

namespace pellora::play {

void buildMainMenuPanel(PlayScreen& s) {
    pl::Engine& e = s.engine;
    OyunYoneticisi& oy = *s.oy;
    pl::GameObject& screen = *s.sceneObj;
    pl::GameObject& panel =
        uiImage(e, kMainMenuPanel, *s.root, fill(), pl::Color(0, 0, 0, 0)).gameObject();
    panel.getComponent<pl::Image>()->raycastTarget = false;
    s.panels.push_back(&panel);

    uiText(e, "Title", panel, "Pellora 3D", 110, at(0.5f, 1, {0, -300}, {900, 160}));
    pl::Button& animals = uiButton(e, kAnimalsButton, panel, at(0.5f, 0.5f, {0, 180}, {620, 200}),
                                   "Animals", colors::kButton);
    bindClick(animals, screen, "PanelManager.PanelOneGetir", 2);
    pl::Button& fish = uiButton(e, kFishesButton, panel, at(0.5f, 0.5f, {0, -80}, {620, 200}),
                                "Fish", colors::kButtonAlt);
    bindClick(fish, screen, "PanelManager.PanelOneGetir", 3);

    // The points panel: 250 bonus points once per visit of the scene.
    pl::GameObject& points =
        uiImage(e, kPuanPanel, panel, at(0.5f, 0, {0, 420}, {700, 260}), colors::kPanel)
            .gameObject();
    pl::Text& bonusText =
        uiText(e, kTempCoinText, points, "250", 70, at(0.5f, 1, {-80, -70}, {240, 100}));
    pl::Image& bonusCoin =
        uiImage(e, kTempCoinImage, points, at(0.5f, 1, {90, -70}, {90, 90}), colors::kCoin);
    bonusCoin.raycastTarget = false;
    pl::Button& collect = uiButton(e, kBonusCoinButton, points, at(0.5f, 0, {0, 80}, {420, 120}),
                                   "Collect", colors::kButton);
    bindClick(collect, screen, "PuanManager.CollectCoinWithAnimation", true);
    oy.mainMenuPuanPanelObj = &points;
    oy.tempCoinTxtObj = &bonusText.gameObject();
    oy.tempCoinRawImgObj = &bonusCoin.gameObject();

    // The win picture, on the game panel above its controls: when the last jewel is collected
    // the pending points are counted up, then collected plainly or doubled by a rewarded ad.
    // It takes every press over the screen while it shows.
    pl::GameObject& gamePanel = *s.panels.front();
    pl::GameObject& win =
        uiImage(e, kWinPanel, gamePanel, fill(), pl::Color(0, 0, 0, 0.5f)).gameObject();
    pl::GameObject& box =
        uiImage(e, "WinBox", win, at(0.5f, 0.5f, {0, 0}, {800, 700}), colors::kPanel).gameObject();
    uiText(e, "WinTitle", box, "All the jewels!", 72, at(0.5f, 1, {0, -90}, {760, 120}));
    pl::Text& pending =
        uiText(e, kPendingPoints, box, "0", 120, at(0.5f, 1, {0, -260}, {600, 200}));
    pending.color = colors::kCoin;
    pl::Button& get = uiButton(e, kGetCoinButton, box, at(0.5f, 0, {-190, 120}, {330, 140}),
                               "Collect", colors::kButton);
    bindClick(get, screen, "NumberCounter.CounterBaslat2", pl::Ref<pl::GameObject>(s.coinText));
    pl::Button& x2 = uiButton(e, kGetCoinX2Button, box, at(0.5f, 0, {190, 120}, {330, 140}),
                              "x2 (ad)", colors::kButtonAlt);
    bindClick(x2, screen, "PuanManager.OdulluTipBelirle", 0);
    oy.imgWinObj = &win;
    oy.uiText = &pending;
    oy.getCoinBtnObj = &get.gameObject();
    oy.getCoinX2BtnObj = &x2.gameObject();

    auto& reward = screen.addComponent<JewelReward>();
    reward.selectPlaneObj = s.plane;
    reward.sceneObj = &screen;
    for (pl::GameObject* hidden : {&get.gameObject(), &x2.gameObject()})
        reward.onAllCollected.bindings.push_back(
            {hidden->ref(), "GameObject.SetActive", false, false});
    reward.onAllCollected.bindings.push_back({win.ref(), "GameObject.SetActive", true, false});
    reward.onAllCollected.bindings.push_back({screen.ref(), "NumberCounter.CounterBaslat",
                                              pl::Ref<pl::GameObject>(&pending.gameObject()),
                                              false});
    x2.gameObject().setActive(false);
    win.setActive(false);
}

}  // namespace pellora::play
