#pragma once
// The point total and the lock state of every animal and fish button, kept in the preference
// store, and every way of changing them: unlocking by points or by a rewarded ad, doubling the
// pending points, the one-time bonus of 250 points with a flight of ten coins, and saving points
// earned elsewhere. On the object tagged "sceneObj", beside OyunYoneticisi (which holds the
// values and widgets), NumberCounter and AdsManager.
//
// Keys: "toplamPuan" (int), "lockedButtonArr" and "lockedButtonFishArr" (lock strings: one
// character per grid button in child order, "1" unlocked, "0" locked, stored as plain text) and
// "kayitlireklamsayisi" (float, read only: non-zero marks a user of the previous version).
// A previous-version user keeps the grant of that version (the first 38 animals and all 48 fish)
// and the stored strings are applied on top of it, so nothing paid for is ever locked again.

#include <string>

#include "platform/core/component.h"
#include "platform/tween/ease.h"

namespace pl {
class Text;
}

namespace pellora {

class OyunYoneticisi;

class PuanManager : public pl::ComponentOf<PuanManager> {
    PL_COMPONENT("PuanManager");

  public:
    pl::Ref<OyunYoneticisi> OY;             // the screen controller on this object; set at start
    pl::Ref<pl::GameObject> TxtCoinObj;     // shows the running total while the bonus coins arrive
    bool bonusAlindiMi = false;             // the bonus ran in this load of the scene
    pl::Ease easeType = pl::Ease::OutQuad;  // easing of the coin flight

    // Loads the total, shows it and applies the stored lock strings.
    void onFirstEnabled() override;

    // puan += 10; nothing saved or shown.
    void PuanArttir();
    // Chooses the reward of the next rewarded ad (0, 1 or 2) and asks for the ad.
    void OdulluTipBelirle(int i);
    // A rewarded ad was watched to the end: the reward chosen by odulluTip.
    void OdulluGecisIzlendi();
    // Unlocks the animal tapped last, stores the lock string and opens it.
    void KilitAc();
    // Unlocks the fish tapped last, stores the lock string and opens it.
    void BalikKilitAc();
    // Pays the price shown in the animal unlock panel, then unlocks.
    void PuanlaKilitAc();
    // Pays the price shown in the fish unlock panel, then unlocks.
    void PuanlaKilitAcBalik();
    // Doubles the pending points and counts them into the total.
    void PuanX2();
    // toplamPuan += tmpPuan (may be negative), saved and shown; puan = 0 when resetPuan.
    void PrefePuanKaydet(int tmpPuan, bool resetPuan);
    // The one-time bonus: ten coins fly to the counter and 250 points are paid.
    void CollectCoinWithAnimation(bool gecisliMi);
    // Apply the stored animal / fish lock strings to the grids.
    void Base64PrefOkuyupAc();
    void Base64PrefOkuyupAcFish();
    // Store the animal / fish grids' lock strings.
    void Base64PrefKaydet();
    void Base64PrefKaydetFish();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    struct CoinRun;
    // Applies `chosen` to `grid`: every "1" hides that button's lock overlay.
    static void applyLockString(const std::string& chosen, pl::GameObject* grid);
    static std::string lockStringOf(const pl::GameObject* grid);
    void showTotal(int value) const;
    // Price of the unlock panel's text, or -1 (logged) when it is not a price.
    int priceOf(const pl::Ref<pl::Text>& text, const char* who) const;
    // The tapped grid button's overlay, or null (logged) when the position is outside the grid.
    pl::GameObject* tappedOverlay(const pl::Ref<pl::GameObject>& grid, int position,
                                  const char* who) const;
    void coinArrived(CoinRun& run, pl::GameObject* coin);
    void askInterstitial();
    // True when the overlay is still shown; otherwise logs that nothing is taken or unlocked.
    bool stillLocked(const pl::GameObject& overlay, const char* who, int position) const;

    // The button tapped when a rewarded unlock was asked for: the reward unlocks that one, or
    // nothing, whatever was tapped while the ad played.
    struct RewardedUnlock {
        int buttonIndex = -1;  // grid position; -1: none asked for
        int creatureIndex = -1;
    };
    RewardedUnlock rewardedAnimal_, rewardedFish_;
};

}  // namespace pellora
