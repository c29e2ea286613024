/*
 * Cycles the flying-creature offer through a list and turns a press on the bonus panel into an
 * opened creature. UcanBtnImageDegistir advances and saves the position, derives both neighbours
 * and copies the pictures from the grid buttons; the bonus handlers later read those positions.
 * creatureAt turns a list position into a creature index, which openFromBonus passes to the placer
 * before it switches panels. Fields such as puan, score and displayScore are shared state that
 * NumberCounter works on.
 */
#include "game/OyunYoneticisi.h"

#include <string>

#include "ads/AdsManager.h"
#include "game/PanelManager.h"
#include "game/PuanManager.h"
#include "game/SelectPlanePlacer.h"
#include "game/creature_index.h"
#include "game/game_prefs.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "view/TakePhoto.h"

namespace pellora {

namespace {
constexpr const char* kUcanBtnKey = "ucanBtnAktifHayvan";
constexpr int kBonusPanel = 4;
constexpr int kPictureChild = 3;
}  // namespace

void OyunYoneticisi::onFirstEnabled() {
    panelM = getComponent<PanelManager>();
    ucanBtnAktifHayvan = gamePrefs(engine()).getInt(kUcanBtnKey, 0);
    // A stored position that names no place of the list (a damaged or foreign value) starts
    // the list over.
    if (ucanBtnAktifHayvan < 0 || ucanBtnAktifHayvan >= static_cast<int>(ucanBtnHayvanlar.size())) {
        // Position 0 with an empty list is the ordinary default and not worth a log line; it also
        // fails the range test above.
        if (ucanBtnAktifHayvan != 0)
            log("OyunYoneticisi: stored flying-creature position " +
                std::to_string(ucanBtnAktifHayvan) + " is outside the list of " +
                std::to_string(ucanBtnHayvanlar.size()) + "; starting from 0");
        ucanBtnAktifHayvan = 0;
    }
}

// With five entries the offer goes 0, 2, 4 and back to 0, because 6 is past the end. The
// neighbours wrap too: at 4 they are 3 and 0, at 0 they are 4 and 1. Within this class only this
// method sets the neighbour positions, so both stay 0 until it has run.
void OyunYoneticisi::UcanBtnImageDegistir() {
    const int n = static_cast<int>(ucanBtnHayvanlar.size());
    // Also keeps the modulo below from dividing by zero.
    if (n == 0) {
        log("UcanBtnImageDegistir: the flying-creature list is empty; ignored");
        return;
    }
    // The list is walked in steps of two; a stored position outside it starts over.
    if (ucanBtnAktifHayvan < 0 || ucanBtnAktifHayvan >= n) ucanBtnAktifHayvan = 0;
    ucanBtnAktifHayvan += 2;
    if (ucanBtnAktifHayvan >= n) ucanBtnAktifHayvan = 0;
    // Saved at each step, so onFirstEnabled resumes from this position at the next start.
    gamePrefs(engine()).setInt(kUcanBtnKey, ucanBtnAktifHayvan);
    const int offered = ucanBtnHayvanlar[static_cast<std::size_t>(ucanBtnAktifHayvan)];
    log("ucanBtnAktifHayvan=" + std::to_string(ucanBtnAktifHayvan) + "=>" +
        std::to_string(offered));
    if (isFishIndex(offered))
        log("fishPanelObj resim index ucanBtnHayvanlar[ucanBtnAktifHayvan]=" +
            std::to_string(offered));
    // The picture may be null, in which case showPicture leaves the button with the picture it
    // had.
    const pl::Image* picture = pictureOf(offered);
    showPicture(ucanBtnObj, picture);
    showPicture(bonusUcanBtnObj, picture);

    sonrakiHayvanIndex = (ucanBtnAktifHayvan + 1) % n;
    const int next = ucanBtnHayvanlar[static_cast<std::size_t>(sonrakiHayvanIndex)];
    log("sonrakiHayvanIndex=" + std::to_string(sonrakiHayvanIndex) + "=>" + std::to_string(next));
    showPicture(bonusBtnSagObj, pictureOf(next));

    oncekiHayvanIndex = ucanBtnAktifHayvan - 1;
    // With a single entry, both neighbours come out as 0, the offered creature itself.
    if (oncekiHayvanIndex < 0) oncekiHayvanIndex = n - 1;
    const int previous = ucanBtnHayvanlar[static_cast<std::size_t>(oncekiHayvanIndex)];
    log("oncekiHayvanIndex=" + std::to_string(oncekiHayvanIndex) + "=>" + std::to_string(previous));
    showPicture(bonusBtnSolObj, pictureOf(previous));
}

// Undoes the play state piece by piece: the placer goes back first, then the plane is made visible
// again and the play controls are hidden. Each object is tested on its own, so an unset link skips
// just its own step.
void OyunYoneticisi::UcanButonClick() {
    // During a photo the controls are away for a second and come back by themselves; going to
    // placement now would bring them back onto the placement screen.
    if (const auto* photo = takePhotoBtnObj ? takePhotoBtnObj->getComponent<TakePhoto>() : nullptr;
        photo && photo->photoPending()) {
        log("UcanButonClick: a photo is being taken; ignored");
        return;
    }
    if (ucanBtnObj) ucanBtnObj->setActive(false);
    if (panelM) panelM->PanelOneGetir(kBonusPanel);
    SelectPlanePlacer* placer =
        selectPlaneObj ? selectPlaneObj->getComponent<SelectPlanePlacer>() : nullptr;
    if (placer) placer->GeriButon();
    if (selectPlaneObj)
        if (auto* renderer = selectPlaneObj->getComponent<pl::MeshRenderer>())
            renderer->setEnabled(true);
    if (selectPlaceBtnObj) selectPlaceBtnObj->setActive(true);
    if (sliderObj)
        if (auto* slider = sliderObj->getComponent<pl::Slider>()) slider->setValue(0.5f);
    if (selectPP) {
        selectPP->hor = 0;
        selectPP->ver = 0;
    }
    // The list holds pointers, so the references are not copied just to be read.
    for (const Obj* o :
         {&joystickObj, &buyutObj, &kucultObj, &solAcilirPanelObj, &okObj, &altAcilirPanelObj})
        if (*o) (*o)->setActive(false);
    // Jewel::onFrame returns early while this is false, so jewels stop gliding toward the
    // creature.
    if (selectPP) selectPP->jewelMagnet = false;
    // Requested last, when the screen is already in its placement state. The manager is looked up
    // on sceneObj here, whereas openFromBonus uses the adsM link.
    if (sceneObj)
        if (auto* ads = sceneObj->getComponent<AdsManager>()) ads->GecisReklamGoster();
}

void OyunYoneticisi::BonusPanelUcanBtnClick() {
    const int c = creatureAt(ucanBtnAktifHayvan, "BonusPanelUcanBtnClick");
    // Creature indices are not negative, so -1 from creatureAt means there is nothing to open.
    if (c < 0) return;
    log((isFishIndex(c) ? "Balık Açılıyor=" : "Hayvan Açılıyor=") + std::to_string(c));
    openFromBonus(c);
}

void OyunYoneticisi::BonusPanelSagBtnClick() {
    const int c = creatureAt(sonrakiHayvanIndex, "BonusPanelSagBtnClick");
    if (c >= 0) openFromBonus(c);
}

void OyunYoneticisi::BonusPanelSolBtnClick() {
    const int c = creatureAt(oncekiHayvanIndex, "BonusPanelSolBtnClick");
    if (c >= 0) openFromBonus(c);
}

// Takes a creature index, not a list position. Fish and other creatures enter through different
// placer methods, and both receive the full index without the fish count subtracted. The switch to
// panel 0 comes after the placer call and happens even when selectPP is unset.
void OyunYoneticisi::openFromBonus(int c) {
    if (adsM) adsM->GecisReklamGoster();
    if (selectPP) {
        if (isFishIndex(c))
            selectPP->BaliklarPaneldenGamePaneleGec(c);
        else
            selectPP->HayvanlarPaneldenGamePaneleGec(c);
    }
    if (panelM) panelM->PanelOneGetir(0);
}

// Keeps the two number spaces apart: `pos` is a place in ucanBtnHayvanlar, the result is the value
// stored there. `who` only names the caller in the log.
int OyunYoneticisi::creatureAt(int pos, const char* who) const {
    if (pos < 0 || pos >= static_cast<int>(ucanBtnHayvanlar.size())) {
        log(std::string(who) + ": no flying creature at position " + std::to_string(pos) +
            "; ignored");
        return -1;
    }
    return ucanBtnHayvanlar[static_cast<std::size_t>(pos)];
}

pl::Image* OyunYoneticisi::pictureOf(int c) const {
    const Obj& panel = isFishIndex(c) ? fishPanelObj : animalPanelObj;
    // Fish buttons sit at their creature index, while the other grid starts again at 0. With 48
    // fish, creature 50 is button 2 of the animal grid.
    const int button = isFishIndex(c) ? c : c - kFishCount;
    // Walks panel, child 0, child 0, button, child 0, testing each link, so a grid with fewer
    // buttons than creatures yields null instead of a crash.
    pl::GameObject* holder = panel && panel->child(0) ? panel->child(0)->child(0) : nullptr;
    pl::GameObject* b = holder && button >= 0 ? holder->child(button) : nullptr;
    pl::Image* image = b && b->child(0) ? b->child(0)->getComponent<pl::Image>() : nullptr;
    if (!image) log("UcanBtnImageDegistir: no picture for creature " + std::to_string(c));
    return image;
}

void OyunYoneticisi::showPicture(const Obj& button, const pl::Image* picture) const {
    if (!button || !picture) return;
    pl::GameObject* slot = button->child(kPictureChild);
    if (auto* image = slot ? slot->getComponent<pl::Image>() : nullptr) {
        // Sprite and colour are copied together, so the slot matches the tint of the grid picture
        // as it is now; a later change there does not carry over.
        image->sprite = picture->sprite;
        image->color = picture->color;
    }
}

const pl::OperationTable& OyunYoneticisi::operations() const {
    static const pl::OperationTable table{
        pl::op("UcanBtnImageDegistir", &OyunYoneticisi::UcanBtnImageDegistir),
        pl::op("UcanButonClick", &OyunYoneticisi::UcanButonClick),
        pl::op("BonusPanelUcanBtnClick", &OyunYoneticisi::BonusPanelUcanBtnClick),
        pl::op("BonusPanelSagBtnClick", &OyunYoneticisi::BonusPanelSagBtnClick),
        pl::op("BonusPanelSolBtnClick", &OyunYoneticisi::BonusPanelSolBtnClick)};
    return table;
}

void OyunYoneticisi::remapRefs(const pl::RefRemap& remap) {
    // Pointers are needed here, since a list of references by value would have its copies remapped
    // and leave the members unchanged. A new Obj member has to be added to this list, and a
    // reference of another type to the calls below.
    for (Obj* o : {&TxtCoinObj,
                   &tempCoinTxtObj,
                   &tempCoinRawImgObj,
                   &prefabCoin,
                   &anaCanvasObj,
                   &mainMenuPuanPanelObj,
                   &getCoinX2BtnObj,
                   &getCoinBtnObj,
                   &imgWinObj,
                   &ImgAlertObj,
                   &ImgUnlockObj,
                   &unlockBtnObj,
                   &gridObj,
                   &UnlockPriceTxtObj,
                   &animalPanelObj,
                   &ImgAlertFishObj,
                   &ImgUnlockFishObj,
                   &unlockBtnFishObj,
                   &gridFishObj,
                   &UnlockPriceTxtFishObj,
                   &fishPanelObj,
                   &takePhotoBtnObj,
                   &sliderObj,
                   &selectPlaneObj,
                   &selectPlaceBtnObj,
                   &joystickObj,
                   &buyutObj,
                   &kucultObj,
                   &solAcilirPanelObj,
                   &sceneObj,
                   &okObj,
                   &altAcilirPanelObj,
                   &ucanBtnObj,
                   &bonusUcanBtnObj,
                   &bonusBtnSagObj,
                   &bonusBtnSolObj})
        remap(*o);
    remap(coinAudio);
    remap(targetPosition);
    remap(uiText);
    remap(puanM);
    remap(coinSoundAudio);
    remap(victorySoundAudio);
    remap(unlockPriceText);
    remap(unlockPriceTextFish);
    remap(adsM);
    remap(selectPP);
    remap(panelM);
}

}  // namespace pellora
