#pragma once
// Makes point changes visible: counts a number on a text widget up in steps of 10, one step
// every 0.05 s, with a coin sound at each step. The first counter counts the pending points up
// from 0 and then offers the collect buttons; the second moves the pending points into the total
// (the total counts up while the pending display counts down), saves them, hides the win
// picture and plays a victory sound. On the object tagged "sceneObj".

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace pl {
class Text;
}

namespace pellora {

class OyunYoneticisi;

class NumberCounter : public pl::ComponentOf<NumberCounter> {
    PL_COMPONENT("NumberCounter");

  public:
    pl::RoutineId sayacCoroutine = 0;   // the first counter while it runs
    pl::RoutineId sayacCoroutine2 = 0;  // the second counter while it runs
    bool coroutine1Calisiyor = false;
    bool coroutine2Calisiyor = false;
    pl::Ref<OyunYoneticisi> OY;  // found on this object at start

    void onFirstEnabled() override;

    // Starts the first counter on `scoreUI`, unless it runs.
    void CounterBaslat(pl::Text& scoreUI);
    // Starts the second counter on `scoreUI` (the total's widget), unless it runs.
    void CounterBaslat2(pl::Text& scoreUI);
    // The same, for bindings: the text widget on `scoreUI`.
    void CounterBaslatObj(pl::GameObject* scoreUI);
    void CounterBaslat2Obj(pl::GameObject* scoreUI);
    // Hides the plain collect button, then the doubling one.
    void ButonlariKapat();
    // Shows the doubling button when a rewarded ad is ready, then the plain one.
    void ButonlariAc();
    // Plays a victory sound chosen at random.
    void VictorySoundCal();
    // Has no effect (scheduled by the second counter).
    void ImgToplamCoinAktifEt();

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    pl::Routine count1(pl::Ref<pl::Text> scoreUI);
    pl::Routine count2(pl::Ref<pl::Text> scoreUI);
    void stepSound() const;
    OyunYoneticisi* controller();
};

}  // namespace pellora
