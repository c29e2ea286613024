/*
 * Keeps the point total and the lock state of two button grids in step with the preference store,
 * and carries out purchases, ad rewards and the coin bonus. Start-up loads the total and hides the
 * overlays of unlocked buttons; from then on the overlays themselves are the lock state, and an
 * unlock reads its whole grid back into a string and stores it. The purchase and ad paths check
 * the tapped button first and then meet in KilitAc or BalikKilitAc, which open the creature
 * through selectPP. Values and widgets live on OY, so onFirstEnabled has to find it before
 * anything else can work.
 */
#include "game/PuanManager.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "ads/AdsManager.h"
#include "game/NumberCounter.h"
#include "game/OyunYoneticisi.h"
#include "game/SelectPlanePlacer.h"
#include "game/game_prefs.h"
#include "game/saturating.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/format.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace pellora {

namespace {

constexpr const char* kTotalKey = "toplamPuan";
constexpr const char* kAnimalLocksKey = "lockedButtonArr";
constexpr const char* kFishLocksKey = "lockedButtonFishArr";
constexpr const char* kPreviousVersionKey = "kayitlireklamsayisi";
constexpr int kAnimalButtons = 39;
constexpr int kFishButtons = 48;
constexpr int kPreviousVersionAnimals = 38;  // the previous version granted one fewer
// Ten coins of 25 points make up the 250, so the running display ends where the saved total lands.
// Change the three values together.
constexpr int kBonusPoints = 250;
constexpr int kBonusCoins = 10;
constexpr int kPointsPerCoin = 25;
constexpr float kCoinSpread = 100;

// New users start with the first creature of each grid unlocked.
std::string defaultLocks(int buttons) {
    // At least one character is made, so that writing locks[0] is valid. For 39 buttons the result
    // is one '1' followed by 38 '0'.
    std::string locks(static_cast<std::size_t>(std::max(buttons, 1)), '0');
    locks[0] = '1';
    return locks;
}

pl::Text* textOn(const pl::Ref<pl::GameObject>& o) {
    return o ? o->getComponent<pl::Text>() : nullptr;
}

void hide(const pl::Ref<pl::GameObject>& o) {
    if (o) o->setActive(false);
}

}  // namespace

// Progress of one bonus flight. The arrival callbacks share it through a shared_ptr, because with
// tweens they run after CollectCoinWithAnimation has returned.
struct PuanManager::CoinRun {
    int j = 0;                    // coins arrived
    int coinDongu = kBonusCoins;  // coins flying
    int tmpPuan = 0;              // points shown so far
    bool gecisliMi = false;       // an interstitial follows the last coin
};

void PuanManager::onFirstEnabled() {
    OY = getComponent<OyunYoneticisi>();
    if (!OY) {
        log("PuanManager: no OyunYoneticisi on " + gameObject().name());
        return;
    }
    // The total goes into OY first; showTotal and both lock loaders also reach their widgets
    // through OY, so none of this can run before the lookup above.
    OY->toplamPuan = gamePrefs(engine()).getInt(kTotalKey, 0);
    showTotal(OY->toplamPuan);
    Base64PrefOkuyupAc();
    Base64PrefOkuyupAcFish();
}

void PuanManager::showTotal(int value) const {
    if (pl::Text* t = OY ? textOn(OY->TxtCoinObj) : nullptr) t->text = std::to_string(value);
}

void PuanManager::PuanArttir() {
    if (OY) OY->puan = saturatingAdd(OY->puan, 10);
}

// The tapped button is copied before the ad is requested, so OdulluGecisIzlendi finds the reward
// kind and its target in place however soon the ad ends. Kind 0 needs no target.
void PuanManager::OdulluTipBelirle(int i) {
    if (OY) {
        OY->odulluTip = i;
        if (i == 1) rewardedAnimal_ = {OY->tiklananHayvanButonIndex, OY->tiklananHayvanIndex};
        if (i == 2) rewardedFish_ = {OY->tiklananBalikButonIndex, OY->tiklananBalikIndex};
    }
    if (auto* ads = getComponent<AdsManager>()) ads->OdulluReklamGoster();
}

// Pays out by reward kind. For kinds 1 and 2 the recorded button is checked again, because it may
// have been unlocked with points since the ad was asked for; in that case nothing changes.
void PuanManager::OdulluGecisIzlendi() {
    if (!OY) return;
    switch (OY->odulluTip) {
        case 0:
            PuanX2();
            break;
        case 1: {
            pl::GameObject* overlay =
                tappedOverlay(OY->gridObj, rewardedAnimal_.buttonIndex, "OdulluGecisIzlendi");
            if (!overlay ||
                !stillLocked(*overlay, "OdulluGecisIzlendi", rewardedAnimal_.buttonIndex))
                break;
            // KilitAc works on the tapped indices in OY, which may have moved on to another
            // button, so the recorded ones are put back first.
            OY->tiklananHayvanButonIndex = rewardedAnimal_.buttonIndex;
            OY->tiklananHayvanIndex = rewardedAnimal_.creatureIndex;
            KilitAc();
            break;
        }
        case 2: {
            pl::GameObject* overlay =
                tappedOverlay(OY->gridFishObj, rewardedFish_.buttonIndex, "OdulluGecisIzlendi");
            if (!overlay || !stillLocked(*overlay, "OdulluGecisIzlendi", rewardedFish_.buttonIndex))
                break;
            OY->tiklananBalikButonIndex = rewardedFish_.buttonIndex;
            OY->tiklananBalikIndex = rewardedFish_.creatureIndex;
            BalikKilitAc();
            break;
        }
        default:
            break;  // an unknown kind grants nothing
    }
}

// Relies on the lock overlay being child 1 of a grid button, as applyLockString, lockStringOf and
// SelectPlanePlacer do. A missing grid, a negative position and a button without an overlay all
// end in null.
pl::GameObject* PuanManager::tappedOverlay(const pl::Ref<pl::GameObject>& grid, int position,
                                           const char* who) const {
    pl::GameObject* button = grid && position >= 0 ? grid->child(position) : nullptr;
    pl::GameObject* overlay = button ? button->child(1) : nullptr;
    if (!overlay)
        log(std::string(who) + ": no grid button " + std::to_string(position) +
            " with a lock overlay; ignored");
    return overlay;
}

// Does not look at price or points: the callers here have settled those already. Without a valid
// overlay it returns before it hides or stores anything.
void PuanManager::KilitAc() {
    if (!OY) return;
    pl::GameObject* overlay = tappedOverlay(OY->gridObj, OY->tiklananHayvanButonIndex, "KilitAc");
    if (!overlay) return;
    hide(OY->ImgUnlockObj);
    hide(OY->ImgAlertObj);
    hide(OY->unlockBtnObj);
    // The overlay has to be hidden before saving, since Base64PrefKaydet derives the string from
    // the overlays. The other way round, the stored string would still hold '0' for this button.
    overlay->setActive(false);
    Base64PrefKaydet();
    if (OY->selectPP) OY->selectPP->HayvanlarPaneldenGamePaneleGec(OY->tiklananHayvanIndex);
}

// Same sequence as KilitAc, on the fish grid, the fish widgets and the fish lock string.
void PuanManager::BalikKilitAc() {
    if (!OY) return;
    pl::GameObject* overlay =
        tappedOverlay(OY->gridFishObj, OY->tiklananBalikButonIndex, "BalikKilitAc");
    if (!overlay) return;
    hide(OY->ImgUnlockFishObj);
    hide(OY->ImgAlertFishObj);
    hide(OY->unlockBtnFishObj);
    overlay->setActive(false);
    Base64PrefKaydetFish();
    if (OY->selectPP) OY->selectPP->BaliklarPaneldenGamePaneleGec(OY->tiklananBalikIndex);
}

// Negative numbers are refused, which leaves -1 free to mean failure: "120" gives 120, "-5" gives
// -1. A price of 0 is valid, so callers test for price < 0.
int PuanManager::priceOf(const pl::Ref<pl::Text>& text, const char* who) const {
    int price = 0;
    if (!text || !pl::parseInt(text->text, price) || price < 0) {
        log(std::string(who) + ": the price \"" + (text ? text->text : std::string()) +
            "\" is not a number of points; nothing unlocked");
        return -1;
    }
    return price;
}

// Reads the same active flag that KilitAc and BalikKilitAc clear, so a button unlocked a moment
// ago is refused here and cannot be paid for twice.
bool PuanManager::stillLocked(const pl::GameObject& overlay, const char* who, int position) const {
    if (overlay.activeSelf()) return true;
    log(std::string(who) + ": button " + std::to_string(position) +
        " is no longer locked; nothing taken, nothing unlocked");
    return false;
}

void PuanManager::PuanlaKilitAc() {
    if (!OY) return;
    const int price = priceOf(OY->unlockPriceText, "PuanlaKilitAc");
    // A tap that names no button, or a button no longer locked, would pay for nothing: stop
    // before anything changes.
    if (price < 0) return;
    pl::GameObject* overlay =
        tappedOverlay(OY->gridObj, OY->tiklananHayvanButonIndex, "PuanlaKilitAc");
    if (!overlay || !stillLocked(*overlay, "PuanlaKilitAc", OY->tiklananHayvanButonIndex)) return;
    // A total equal to the price is enough: 250 points buy a price of 250 and leave 0. Falling
    // short shows the alert and changes neither points nor locks.
    if (OY->toplamPuan < price) {
        if (OY->ImgAlertObj) OY->ImgAlertObj->setActive(true);
        log("IF 2 toplamPuan = " + std::to_string(OY->toplamPuan) +
            " -- harcanacakCoin = " + std::to_string(price));
        return;
    }
    askInterstitial();
    // The price goes in as a negative amount, so 300 points and a price of 100 leave 200 stored
    // and shown. The second argument also sets the pending points in puan to 0.
    PrefePuanKaydet(-price, true);
    KilitAc();
}

// Fish counterpart of PuanlaKilitAc, with the same order: price, button, funds, payment, unlock.
void PuanManager::PuanlaKilitAcBalik() {
    if (!OY) return;
    const int price = priceOf(OY->unlockPriceTextFish, "PuanlaKilitAcBalik");
    if (price < 0) return;
    pl::GameObject* overlay =
        tappedOverlay(OY->gridFishObj, OY->tiklananBalikButonIndex, "PuanlaKilitAcBalik");
    if (!overlay || !stillLocked(*overlay, "PuanlaKilitAcBalik", OY->tiklananBalikButonIndex))
        return;
    if (OY->toplamPuan < price) {
        if (OY->ImgAlertFishObj) OY->ImgAlertFishObj->setActive(true);
        return;
    }
    askInterstitial();
    PrefePuanKaydet(-price, true);
    BalikKilitAc();
}

void PuanManager::askInterstitial() {
    if (auto* ads = getComponent<AdsManager>()) ads->GecisReklamGoster();
}

// Doubles puan by adding it to itself, so 40 becomes 80. This method neither changes toplamPuan
// nor saves; it only starts the counter, and only when both the counter and the total's text
// exist.
void PuanManager::PuanX2() {
    if (!OY) return;
    OY->puan = saturatingAdd(OY->puan, OY->puan);
    if (OY->uiText) OY->uiText->text = std::to_string(OY->puan);
    auto* counter = getComponent<NumberCounter>();
    pl::Text* total = textOn(OY->TxtCoinObj);
    if (counter && total) counter->CounterBaslat2(*total);
}

// Changes the field, the store and the display together, so callers need no separate save. With
// resetPuan the pending points are dropped after the addition; they are not added by this method,
// so a caller passes the amount it wants paid.
void PuanManager::PrefePuanKaydet(int tmpPuan, bool resetPuan) {
    if (!OY) return;
    OY->toplamPuan = saturatingAdd(OY->toplamPuan, tmpPuan);
    gamePrefs(engine()).setInt(kTotalKey, OY->toplamPuan);
    showTotal(OY->toplamPuan);
    if (resetPuan) OY->puan = 0;
}

void PuanManager::CollectCoinWithAnimation(bool gecisliMi) {
    if (bonusAlindiMi || !OY) return;
    // Set before the first coin starts, so a second call while the coins are still flying returns
    // at once and cannot pay again.
    bonusAlindiMi = true;
    auto run = std::make_shared<CoinRun>();
    run->gecisliMi = gecisliMi;
    // assign(1, c): GCC 12 warns falsely about an overlapping copy for t->text = "0" here.
    if (pl::Text* t = textOn(OY->tempCoinTxtObj)) t->text.assign(1, '0');
    hide(OY->tempCoinRawImgObj);
    auto* tweens = engine().services().find<pl::Tweens>();
    const pl::Vec3 from = OY->tempCoinRawImgObj ? OY->tempCoinRawImgObj->position() : pl::Vec3{};
    const pl::Vec3 to =
        OY->targetPosition ? OY->targetPosition->gameObject().position() : pl::Vec3{};
    const bool canFly = OY->prefabCoin && OY->anaCanvasObj;
    if (!canFly)
        log("CollectCoinWithAnimation: no coin template or canvas; the bonus is paid at once");
    for (int k = 0; k < run->coinDongu; ++k) {
        log("coinDongu = " + std::to_string(run->coinDongu));
        if (!canFly) continue;
        pl::GameObject& coin = engine().instantiate(*OY->prefabCoin, OY->anaCanvasObj.get(), false);
        coin.setLocalScale(OY->prefabCoin->localScale());
        coin.setActive(true);
        // Each coin starts at a random offset of up to 100 units in x and y from the image, so the
        // ten do not lie on top of each other.
        const float rx = random().range(-kCoinSpread, kCoinSpread);
        const float ry = random().range(-kCoinSpread, kCoinSpread);
        coin.setPosition(from + pl::Vec3{rx, ry, 0});
        pl::Ref<PuanManager> self(this);
        pl::Ref<pl::GameObject> coinRef(coin);
        // The scene may be gone by the time a coin lands, so the callback checks both handles
        // before using them. Its copy of the shared_ptr keeps the counters alive until then.
        auto arrive = [self, run, coinRef] {
            if (self && coinRef) self->coinArrived(*run, coinRef.get());
        };
        // The duration grows with k, from 1.75 for the first coin to 4.0 for the tenth, so the
        // coins land one after another and the shown total climbs in steps.
        if (tweens)
            tweens->move(coin, {to.x, to.y, 0}, 1.75f + 0.25f * static_cast<float>(k))
                .setEase(easeType)
                .onComplete(arrive);
        else
            arrive();  // no tween service: the coins arrive at once
    }
    // Without coins the ten arrivals are played through directly. coinArrived advances j only
    // while OY is set, so this loop depends on the OY check at the top of the method to end.
    if (!canFly)
        while (run->j < run->coinDongu)
            coinArrived(*run, nullptr);
}

// Counts arrivals, whichever coin it is. From a total of 500 the first nine show 525, 550 and so
// on up to 725 without saving; the tenth pays the 250 in one go and stores 750. The coin is null
// when the bonus is paid without a flight.
void PuanManager::coinArrived(CoinRun& run, pl::GameObject* coin) {
    if (!OY) return;
    if (OY->coinAudio) OY->coinAudio->playOneShot(OY->coinAudioClip);
    // j still holds the number of earlier arrivals here, because it is raised at the end; the last
    // coin therefore sees 9.
    if (run.j == run.coinDongu - 1) {
        PrefePuanKaydet(kBonusPoints, true);
        hide(OY->mainMenuPuanPanelObj);
        if (run.gecisliMi) askInterstitial();
    } else {
        run.tmpPuan += kPointsPerCoin;
        if (pl::Text* t = textOn(TxtCoinObj))
            t->text = std::to_string(saturatingAdd(OY->toplamPuan, run.tmpPuan));
    }
    if (coin) engine().destroy(*coin);
    run.j += 1;
}

// Only ever opens buttons: a '0' leaves the overlay as it is. Applying two strings in turn thus
// unlocks what either of them unlocks, "110" and then "001" opening all three buttons. It also
// means that locked buttons depend on their overlays being shown beforehand.
void PuanManager::applyLockString(const std::string& chosen, pl::GameObject* grid) {
    if (!grid) return;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i] != '1') continue;
        pl::GameObject* button = grid->child(static_cast<int>(i));
        if (!button) break;  // positions past the grid are ignored
        if (pl::GameObject* overlay = button->child(1)) overlay->setActive(false);
    }
}

// Inverse of applyLockString. A button without an overlay counts as unlocked, so overlays that are
// hidden, shown and missing give "101".
std::string PuanManager::lockStringOf(const pl::GameObject* grid) {
    std::string out;
    if (!grid) return out;
    for (const pl::GameObject* button : grid->children()) {
        const pl::GameObject* overlay = button->child(1);
        out += overlay && overlay->activeSelf() ? '0' : '1';
    }
    return out;
}

void PuanManager::Base64PrefOkuyupAc() {
    pl::Prefs& prefs = gamePrefs(engine());
    const std::string stored = prefs.getString(kAnimalLocksKey, "");
    const float previous = prefs.getFloat(kPreviousVersionKey, 0);
    log("oncekiversiyon animal =" + pl::toText(previous));
    pl::GameObject* grid = OY ? OY->gridObj.get() : nullptr;
    if (previous != 0) {
        // The 38 characters do not reach the 39th button, so that one opens only if the stored
        // string says so.
        applyLockString(std::string(kPreviousVersionAnimals, '1'), grid);
        applyLockString(stored, grid);  // what was unlocked since stays unlocked
    } else {
        // An empty string means nothing has been stored yet, and only the first button is opened.
        applyLockString(stored.empty() ? defaultLocks(kAnimalButtons) : stored, grid);
    }
}

void PuanManager::Base64PrefOkuyupAcFish() {
    pl::Prefs& prefs = gamePrefs(engine());
    const std::string stored = prefs.getString(kFishLocksKey, "");
    const float previous = prefs.getFloat(kPreviousVersionKey, 0);
    log("oncekiversiyonFish =" + pl::toText(previous));
    pl::GameObject* grid = OY ? OY->gridFishObj.get() : nullptr;
    if (previous != 0) {
        log("Balık eski kullanıcı");
        applyLockString(std::string(kFishButtons, '1'), grid);
        applyLockString(stored, grid);
    } else {
        // For a user without the earlier grant the stored string alone decides, or the default one
        // when it is empty.
        log("Balık yeni kullanıcı");
        applyLockString(stored.empty() ? defaultLocks(kFishButtons) : stored, grid);
    }
}

// Takes the lock state from the grid as it is now, so call it after the overlays have been
// changed.
void PuanManager::Base64PrefKaydet() {
    const std::string locks = lockStringOf(OY ? OY->gridObj.get() : nullptr);
    log("BASE64= " + locks);
    gamePrefs(engine()).setString(kAnimalLocksKey, locks);
}

void PuanManager::Base64PrefKaydetFish() {
    const std::string locks = lockStringOf(OY ? OY->gridFishObj.get() : nullptr);
    log("BASE64= " + locks);
    gamePrefs(engine()).setString(kFishLocksKey, locks);
}

// Built once, on the first call. PrefePuanKaydet has no entry and so cannot be reached through
// this table.
const pl::OperationTable& PuanManager::operations() const {
    using P = PuanManager;
    static const pl::OperationTable table{
        pl::op("PuanArttir", &P::PuanArttir),
        pl::op("OdulluTipBelirle", &P::OdulluTipBelirle),
        pl::op("OdulluGecisIzlendi", &P::OdulluGecisIzlendi),
        pl::op("KilitAc", &P::KilitAc),
        pl::op("BalikKilitAc", &P::BalikKilitAc),
        pl::op("PuanlaKilitAc", &P::PuanlaKilitAc),
        pl::op("PuanlaKilitAcBalik", &P::PuanlaKilitAcBalik),
        pl::op("PuanX2", &P::PuanX2),
        pl::op("CollectCoinWithAnimation", &P::CollectCoinWithAnimation),
        pl::op("Base64PrefOkuyupAc", &P::Base64PrefOkuyupAc),
        pl::op("Base64PrefOkuyupAcFish", &P::Base64PrefOkuyupAcFish),
        pl::op("Base64PrefKaydet", &P::Base64PrefKaydet),
        pl::op("Base64PrefKaydetFish", &P::Base64PrefKaydetFish)};
    return table;
}

// The recorded ad rewards are plain grid positions, not references, and need no remapping.
void PuanManager::remapRefs(const pl::RefRemap& remap) {
    remap(OY);
    remap(TxtCoinObj);
}

}  // namespace pellora
