#pragma once
// The grown-up gate in front of every link that leaves the app (the in-house ads' links, store
// links). A tap on such a link does not open it: the gate covers the screen with a question a
// reader can answer and a small child cannot (a sum written out in words, three answers), new
// each time from the engine's seeded random, and a close control. Only the right answer opens
// the link; a wrong answer or the close control returns to the app with nothing opened. What
// lies behind (the in-house interstitial with its pause and close control) stays as it is.
//
// The component sits on the gate's canvas (tag "parentalGate"), kept across scene loads; a copy
// from a reloaded first scene removes itself. Log lines: "parental gate: shown", "parental gate:
// passed", "parental gate: failed" (a wrong answer; "parental gate: failed (closed)" for the close
// control).

#include <array>
#include <string>

#include "app/gate_question.h"
#include "platform/core/component.h"

namespace pellora {

class ParentalGate : public pl::ComponentOf<ParentalGate> {
    PL_COMPONENT("ParentalGate");

  public:
    pl::Ref<pl::GameObject> panel;     // "ParentalGate": the dimmed screen and its card
    pl::Ref<pl::GameObject> question;  // "ParentalGateQuestion", a text
    std::array<pl::Ref<pl::GameObject>, 3> answers;  // "ParentalGateAnswerN"; label is child 0

    // Duplicate check on "parentalGate", survival across loads.
    void onCreated() override;

    // Shows the gate for link `url` with a new question. While the gate is up, another link is
    // not taken.
    void Ask(std::string url);
    // The answer button `index` (0..2) was tapped.
    void Answer(int index);
    // The close control: nothing opens.
    void Close();
    bool IsShown() const;
    // The question on screen (the last one asked).
    const GateQuestion& current() const { return current_; }

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    void hide();

    GateQuestion current_;
    std::string pendingUrl_;
};

}  // namespace pellora
