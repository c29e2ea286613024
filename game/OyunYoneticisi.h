#pragma once
// The register of the play screen, on the object tagged "sceneObj": the panels, grids, buttons,
// texts and sounds that the placement plane, the points and the counter act on, the point
// values, the last creature buttons pressed, the flying-creature button and the bonus panel.
//
// The flying-creature button offers one creature of `ucanBtnHayvanlar`; it leads to the bonus
// panel (panel 4), whose three buttons open that creature or its neighbours in the list without
// looking at their lock state.

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace pl {
class AudioSource;
class Image;
class RectTransform;
class Text;
}  // namespace pl

namespace pellora {

class AdsManager;
class PanelManager;
class PuanManager;
class SelectPlanePlacer;

class OyunYoneticisi : public pl::ComponentOf<OyunYoneticisi> {
    PL_COMPONENT("OyunYoneticisi");

  public:
    using Obj = pl::Ref<pl::GameObject>;

    // ----- points and counter
    int puan = 0;        // points earned and not yet added to the total
    int toplamPuan = 0;  // the saved point total
    Obj TxtCoinObj;      // its text widget shows the point total
    Obj tempCoinTxtObj, tempCoinRawImgObj, prefabCoin, anaCanvasObj, mainMenuPuanPanelObj;
    pl::AudioClipPtr coinAudioClip;
    pl::Ref<pl::AudioSource> coinAudio;
    pl::Ref<pl::RectTransform> targetPosition;  // where flying coins go
    pl::Ref<pl::Text> uiText;                   // the pending points
    int odulluTip = 0;                          // 0 double the points, 1 unlock animal, 2 fish
    int score = 0, displayScore = 0, displayScore2 = 0;
    Obj getCoinX2BtnObj, getCoinBtnObj, imgWinObj;
    std::vector<pl::AudioClipPtr> victoryEffectClips;
    pl::Ref<PuanManager> puanM;
    pl::Ref<pl::AudioSource> coinSoundAudio, victorySoundAudio;

    // ----- animal grid and its unlock panel
    Obj ImgAlertObj, ImgUnlockObj, unlockBtnObj, gridObj, UnlockPriceTxtObj;
    pl::Ref<pl::Text> unlockPriceText;
    Obj animalPanelObj;  // its child 0's child 0 holds the animal buttons
    int tiklananHayvanButonIndex = 0, tiklananHayvanIndex = 0;

    // ----- fish grid and its unlock panel (the grid position equals the creature index)
    Obj ImgAlertFishObj, ImgUnlockFishObj, unlockBtnFishObj, gridFishObj, UnlockPriceTxtFishObj;
    pl::Ref<pl::Text> unlockPriceTextFish;
    Obj fishPanelObj;
    int tiklananBalikButonIndex = 0, tiklananBalikIndex = 0;

    // ----- play controls
    Obj takePhotoBtnObj, sliderObj, selectPlaneObj, selectPlaceBtnObj, joystickObj, buyutObj,
        kucultObj, solAcilirPanelObj, sceneObj, okObj, altAcilirPanelObj;

    // ----- flying-creature button and bonus panel (child 3 of each shows a creature's picture)
    Obj ucanBtnObj, bonusUcanBtnObj, bonusBtnSagObj, bonusBtnSolObj;
    int ucanBtnAktifHayvan = 0;  // position in ucanBtnHayvanlar; saved as "ucanBtnAktifHayvan"
    int oncekiHayvanIndex = 0;   // position of the previous creature
    int sonrakiHayvanIndex = 0;  // position of the next creature
    std::vector<int> ucanBtnHayvanlar;  // creature indices (below 48 a fish)

    // ----- links
    pl::Ref<AdsManager> adsM;
    pl::Ref<SelectPlanePlacer> selectPP;
    pl::Ref<PanelManager> panelM;  // found at start on this object

    // Finds the panel manager and reads the stored flying-button position.
    void onFirstEnabled() override;

    // Offers the creature two places further in the list and refreshes the four pictures.
    void UcanBtnImageDegistir();
    // Resets the play screen to placement and shows the bonus panel (panel 4).
    void UcanButonClick();
    // Opens the offered creature.
    void BonusPanelUcanBtnClick();
    // Opens the next creature of the list.
    void BonusPanelSagBtnClick();
    // Opens the previous creature of the list.
    void BonusPanelSolBtnClick();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    // The picture of creature `c` on its grid button, or null (logged) when there is none.
    pl::Image* pictureOf(int c) const;
    void showPicture(const Obj& button, const pl::Image* picture) const;
    // Creature index at list position `pos`, or -1 (logged) when the position is outside it.
    int creatureAt(int pos, const char* who) const;
    // Interstitial, then creature `c` opened on the plane, then the game panel.
    void openFromBonus(int c);
};

}  // namespace pellora
