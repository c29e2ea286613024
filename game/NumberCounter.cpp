/*
 * Runs two timed routines that step a displayed number toward an end value kept in OyunYoneticisi,
 * which also supplies the buttons and sounds. The first ends by showing the collect buttons; the
 * second hides them when it starts and ends by handing the pending points to PuanManager. Each has
 * its own running flag and display value, but both read their end value from the shared score
 * field.
 */
#include "game/NumberCounter.h"

#include <string>

#include "ads/AdsManager.h"
#include "game/OyunYoneticisi.h"
#include "game/PuanManager.h"
#include "game/saturating.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace pellora {

namespace {
constexpr float kStepSeconds = 0.05f;
constexpr int kStepPoints = 10;
constexpr float kStepPitch = 0.6f;
constexpr float kWinPictureDelay = 2.2f;
}  // namespace

void NumberCounter::onFirstEnabled() {
    OY = getComponent<OyunYoneticisi>();
}

// Repeats the lookup while OY is empty, so a counter can also be started before onFirstEnabled has
// run.
OyunYoneticisi* NumberCounter::controller() {
    if (!OY) OY = getComponent<OyunYoneticisi>();
    return OY.get();
}

void NumberCounter::stepSound() const {
    if (OY && OY->coinSoundAudio) {
        OY->coinSoundAudio->setPitch(kStepPitch);
        OY->coinSoundAudio->play();
    }
}

void NumberCounter::CounterBaslat(pl::Text& scoreUI) {
    OyunYoneticisi* oy = controller();
    // The call to controller() above also fills OY, which the routine and stepSound read directly.
    if (coroutine1Calisiyor || !oy) return;
    oy->displayScore = 0;
    oy->score = oy->puan;
    coroutine1Calisiyor = true;
    sayacCoroutine = startRoutine(count1(pl::Ref<pl::Text>(scoreUI)));
}

// With 30 pending points it shows 10, 20 and 30, waiting 0.05 s after each, and opens the buttons
// after about 0.15 s. With none it goes straight to the buttons.
pl::Routine NumberCounter::count1(pl::Ref<pl::Text> scoreUI) {
    for (;;) {
        // Read again after every wait, because the component may be gone by then; a null ends the
        // count through the same closing steps.
        OyunYoneticisi* oy = OY.get();
        if (oy && oy->displayScore < oy->score) {
            oy->displayScore = saturatingAdd(oy->displayScore, kStepPoints);
            if (scoreUI) scoreUI->text = std::to_string(oy->displayScore);
            stepSound();
            co_await pl::wait_seconds(kStepSeconds);
            continue;
        }
        ButonlariAc();
        coroutine1Calisiyor = false;
        sayacCoroutine = 0;
        co_return;
    }
}

void NumberCounter::CounterBaslat2(pl::Text& scoreUI) {
    OyunYoneticisi* oy = controller();
    if (coroutine2Calisiyor || !oy) return;
    oy->displayScore2 = oy->toplamPuan;
    // The end value is fixed here, before the count begins. With a total of 200 and 30 pending,
    // the total shows 210, 220, 230 while the pending display shows 20, 10, 0.
    oy->score = saturatingAdd(oy->puan, oy->toplamPuan);
    coroutine2Calisiyor = true;
    sayacCoroutine2 = startRoutine(count2(pl::Ref<pl::Text>(scoreUI)));
    // Takes the collect buttons away while the points are being moved.
    ButonlariKapat();
}

pl::Routine NumberCounter::count2(pl::Ref<pl::Text> scoreUI) {
    for (;;) {
        OyunYoneticisi* oy = OY.get();
        if (oy && oy->displayScore2 < oy->score) {
            oy->displayScore2 = saturatingAdd(oy->displayScore2, kStepPoints);
            if (scoreUI) scoreUI->text = std::to_string(oy->displayScore2);
            // The subtraction is widened to long long so that it cannot overflow an int.
            if (oy->uiText)
                oy->uiText->text =
                    std::to_string(static_cast<long long>(oy->score) - oy->displayScore2);
            stepSound();
            co_await pl::wait_seconds(kStepSeconds);
            continue;
        }
        if (oy) {
            // Prefers the linked PuanManager and falls back to one on this object.
            PuanManager* points = oy->puanM ? oy->puanM.get() : getComponent<PuanManager>();
            // Passes puan itself; the counted values serve only the display.
            if (points) points->PrefePuanKaydet(oy->puan, true);
        }
        coroutine2Calisiyor = false;
        sayacCoroutine2 = 0;
        if (oy && oy->imgWinObj) oy->imgWinObj->setActive(false);
        invoke("ImgToplamCoinAktifEt", kWinPictureDelay);
        VictorySoundCal();
        co_return;
    }
}

void NumberCounter::CounterBaslatObj(pl::GameObject* scoreUI) {
    if (auto* t = scoreUI ? scoreUI->getComponent<pl::Text>() : nullptr)
        CounterBaslat(*t);
    else
        log("CounterBaslat: no text widget to count on");
}

void NumberCounter::CounterBaslat2Obj(pl::GameObject* scoreUI) {
    if (auto* t = scoreUI ? scoreUI->getComponent<pl::Text>() : nullptr)
        CounterBaslat2(*t);
    else
        log("CounterBaslat2: no text widget to count on");
}

void NumberCounter::ButonlariKapat() {
    OyunYoneticisi* oy = controller();
    if (!oy) return;
    if (oy->getCoinBtnObj) oy->getCoinBtnObj->setActive(false);
    if (oy->getCoinX2BtnObj) oy->getCoinX2BtnObj->setActive(false);
}

void NumberCounter::ButonlariAc() {
    OyunYoneticisi* oy = controller();
    if (!oy) return;
    // The doubling button depends on an ad being ready, while the plain one is shown regardless,
    // so the points can be collected without an ad.
    if (oy->adsM && oy->adsM->SetTotalOdulluReklamDurumu() && oy->getCoinX2BtnObj)
        oy->getCoinX2BtnObj->setActive(true);
    if (oy->getCoinBtnObj) oy->getCoinBtnObj->setActive(true);
}

void NumberCounter::VictorySoundCal() {
    OyunYoneticisi* oy = controller();
    if (!oy || !oy->victorySoundAudio) return;
    const auto& clips = oy->victoryEffectClips;
    // Caught before the draw, which would have no valid index to give for an empty list.
    if (clips.empty()) {
        log("VictorySoundCal: no victory sound to play");
        return;
    }
    oy->victorySoundAudio->setClip(
        clips[static_cast<std::size_t>(random().range(0, static_cast<int>(clips.size())))]);
    oy->victorySoundAudio->play();
}

void NumberCounter::ImgToplamCoinAktifEt() {}

const pl::OperationTable& NumberCounter::operations() const {
    using N = NumberCounter;
    // The names CounterBaslat and CounterBaslat2 lead to the Obj variants, which take an object
    // and find its text widget.
    static const pl::OperationTable table{pl::op("CounterBaslat", &N::CounterBaslatObj),
                                          pl::op("CounterBaslat2", &N::CounterBaslat2Obj),
                                          pl::op("ButonlariKapat", &N::ButonlariKapat),
                                          pl::op("ButonlariAc", &N::ButonlariAc),
                                          pl::op("VictorySoundCal", &N::VictorySoundCal),
                                          pl::op("ImgToplamCoinAktifEt", &N::ImgToplamCoinAktifEt)};
    return table;
}

void NumberCounter::remapRefs(const pl::RefRemap& remap) {
    remap(OY);
}

}  // namespace pellora
