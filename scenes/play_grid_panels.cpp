// Panels 2 and 3: the animal grid (39 buttons) and the fish grid (48 buttons), each with its
// unlock panel.
//
// Grid button layout, relied on by the placement plane and the points: child 0 "Picture" (the
// creature's picture), child 1 "AnimalLock<k>" / "FishLock<k>" (the lock overlay: shown means
// locked; every overlay is shown at load and the stored lock strings hide them), whose child 0
// "PriceTag" has a child 0 "AnimalPrice<k>" / "FishPrice<k>" with the price text; child 2
// "Name". The panel's child 0's child 0 is the grid.

#include <string>
#include <vector>

#include "game/OyunYoneticisi.h"
#include "game/PuanManager.h"
#include "game/SelectPlanePlacer.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/play_generated.h"
#include "scenes/play_screen.h"
#include "scenes/play_screen_names.h"
#include "scenes/play_widgets.h"

namespace pellora::play {

namespace {

struct GridKind {
    bool animal;
    const char* panel;
    const char* grid;
    const char* buttonPrefix;
    const char* unlockPanel;
    const char* prefix;  // of the unlock panel's parts
    const char* title;
    const char* opener;  // SelectPlanePlacer operation of a button
    const char* payer;   // PuanManager operation that pays the price
    int rewardKind;      // odulluTip of the watch-an-ad unlock
    int columns;
    float cell;
};

constexpr GridKind kAnimals{true,
                            kAnimalPanel,
                            kAnimalGrid,
                            kAnimalButtonPrefix,
                            kAnimalUnlockPanel,
                            "Animal",
                            "Animals",
                            "SelectPlanePlacer.HayvanAc",
                            "PuanManager.PuanlaKilitAc",
                            1,
                            5,
                            184};
constexpr GridKind kFish{false,
                         kFishPanel,
                         kFishGrid,
                         kFishButtonPrefix,
                         kFishUnlockPanel,
                         "Fish",
                         "Fish",
                         "SelectPlanePlacer.BalikAc",
                         "PuanManager.PuanlaKilitAcBalik",
                         2,
                         6,
                         154};

void gridButton(PlayScreen& s, const GridKind& kind, pl::GameObject& grid, int k,
                const CreatureEntry& c) {
    pl::Engine& e = s.engine;
    pl::Button& b = uiButton(e, kind.buttonPrefix + std::to_string(k), grid, Place{}, "",
                             pl::Color(0.93f, 0.95f, 1, 1));
    pl::GameObject& o = b.gameObject();
    bindClick(b, *s.plane, kind.opener, kind.animal ? c.index : k);
    pl::Image& picture = uiImage(e, "Picture", o, fill(14), c.colors.primary);
    picture.raycastTarget = false;
    showCreaturePicture(s, picture, c);
    pl::Image& lock =
        uiImage(e, kind.prefix + std::string("Lock") + std::to_string(k), o, fill(), colors::kLock);
    lock.raycastTarget = false;
    pl::Image& tag = uiImage(e, "PriceTag", lock.gameObject(),
                             at(0.5f, 0, {0, 34}, {kind.cell - 24, 52}), colors::kCoin);
    tag.raycastTarget = false;
    uiText(e, kind.prefix + std::string("Price") + std::to_string(k), tag.gameObject(),
           std::to_string(c.price), 34)
        .color = colors::kDarkText;
    pl::Text& name = uiText(e, "Name", o, c.name, 24, at(0.5f, 1, {0, -22}, {kind.cell - 8, 40}));
    name.color = colors::kDarkText;
    name.bestFit = true;
    name.bestFitMinSize = 14;
    name.bestFitMaxSize = 26;
}

void unlockPanel(PlayScreen& s, const GridKind& kind, pl::GameObject& panel) {
    pl::Engine& e = s.engine;
    OyunYoneticisi& oy = *s.oy;
    const std::string p = kind.prefix;
    // Modal: the panel dims and takes every press over the grid, so that no other button can
    // change the creature being unlocked; its box holds the price and the ways to pay.
    pl::GameObject& modal =
        uiImage(e, kind.unlockPanel, panel, fill(), pl::Color(0, 0, 0, 0.55f)).gameObject();
    pl::GameObject& box =
        uiImage(e, p + "UnlockBox", modal, at(0.5f, 0.5f, {}, {820, 760}), colors::kPanel)
            .gameObject();
    uiText(e, "Title", box, "Locked", 80, at(0.5f, 1, {0, -90}, {700, 120}));
    pl::Text& price =
        uiText(e, p + "UnlockPrice", box, "0", 90, at(0.5f, 1, {0, -240}, {500, 140}));
    price.color = colors::kCoin;
    pl::Button& pay =
        uiButton(e, p + "UnlockPointsButton", box, at(0.5f, 0.5f, {0, -60}, {560, 140}),
                 "Unlock with points", colors::kButton);
    bindClick(pay, *s.sceneObj, kind.payer);
    pl::Button& ad = uiButton(e, p + "UnlockAdButton", box, at(0.5f, 0, {0, 200}, {560, 130}),
                              "Watch an ad", colors::kButtonAlt);
    bindClick(ad, *s.sceneObj, "PuanManager.OdulluTipBelirle", kind.rewardKind);
    pl::GameObject& alert =
        uiImage(e, p + "UnlockAlert", box, at(0.5f, 0, {0, 60}, {700, 90}), colors::kDanger)
            .gameObject();
    uiText(e, "Text", alert, "Not enough points", 44);
    pl::Button& close = uiButton(e, p + "UnlockCloseButton", box, at(1, 1, {-60, -60}, {90, 90}),
                                 "X", colors::kDanger);
    for (pl::GameObject* hidden : {&alert, &ad.gameObject(), &modal})
        bindClick(close, *hidden, "GameObject.SetActive", false);
    ad.gameObject().setActive(false);
    alert.setActive(false);
    modal.setActive(false);
    if (kind.animal) {
        oy.ImgUnlockObj = &modal;
        oy.unlockBtnObj = &ad.gameObject();
        oy.ImgAlertObj = &alert;
        oy.UnlockPriceTxtObj = &price.gameObject();
        oy.unlockPriceText = &price;
    } else {
        oy.ImgUnlockFishObj = &modal;
        oy.unlockBtnFishObj = &ad.gameObject();
        oy.ImgAlertFishObj = &alert;
        oy.UnlockPriceTxtFishObj = &price.gameObject();
        oy.unlockPriceTextFish = &price;
    }
}

void gridPanel(PlayScreen& s, const GridKind& kind) {
    pl::Engine& e = s.engine;
    pl::GameObject& panel =
        uiImage(e, kind.panel, *s.root, fill(), pl::Color(0.05f, 0.08f, 0.16f, 0.9f)).gameObject();
    s.panels.push_back(&panel);
    Place scrollPlace = fill();
    scrollPlace.size = {-40, -460};
    scrollPlace.position = {0, -60};
    pl::GameObject& scroll =
        uiBox(e, std::string(kind.prefix) + "Scroll", panel, scrollPlace).gameObject();
    pl::GameObject& grid = uiBox(e, kind.grid, scroll, fill()).gameObject();
    auto& layout = grid.addComponent<pl::GridLayoutGroup>();
    layout.cellSize = {kind.cell, kind.cell};
    layout.spacing = {14, 14};
    layout.constraint = pl::GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = kind.columns;
    layout.childAlignment = pl::TextAnchor::UpperCenter;
    int k = 0;
    std::size_t gap = 0;
    for (const CreatureEntry& c : s.catalogue.creatures) {
        // A refused entry keeps a hidden button, so that stored lock strings keep their places.
        for (; gap < s.catalogue.gaps.size() && s.catalogue.gaps[gap].index < c.index; ++gap) {
            if ((s.catalogue.gaps[gap].kind == CreatureKind::Animal) != kind.animal) continue;
            CreatureEntry missing;
            missing.index = s.catalogue.gaps[gap].index;
            gridButton(s, kind, grid, k++, missing);
            grid.child(k - 1)->setActive(false);
        }
        if ((c.kind == CreatureKind::Animal) == kind.animal) gridButton(s, kind, grid, k++, c);
    }

    pl::Button& back = uiButton(e, std::string(kind.prefix) + "BackButton", panel,
                                at(0, 1, {110, -90}, {180, 120}), "Back", colors::kDanger);
    bindClick(back, *s.sceneObj, "PanelManager.PanelOneGetir", 1);
    uiText(e, "Title", panel, kind.title, 80, at(0.5f, 1, {0, -90}, {600, 120}));
    unlockPanel(s, kind, panel);
    // Back stays above the dimmed grid: it closes the unlock panel and leaves the grid.
    OyunYoneticisi& oy = *s.oy;
    const std::vector<pl::GameObject*> unlockParts =
        kind.animal
            ? std::vector{oy.ImgUnlockObj.get(), oy.ImgAlertObj.get(), oy.unlockBtnObj.get()}
            : std::vector{oy.ImgUnlockFishObj.get(), oy.ImgAlertFishObj.get(),
                          oy.unlockBtnFishObj.get()};
    for (pl::GameObject* part : unlockParts)
        bindClick(back, *part, "GameObject.SetActive", false);
    back.gameObject().setAsLastSibling();

    if (kind.animal) {
        oy.animalPanelObj = &panel;
        oy.gridObj = &grid;
    } else {
        oy.fishPanelObj = &panel;
        oy.gridFishObj = &grid;
    }
}

}  // namespace

void buildGridPanels(PlayScreen& s) {
    gridPanel(s, kAnimals);
    gridPanel(s, kFish);
}

}  // namespace pellora::play
