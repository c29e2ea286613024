// The grown-up gate of the first scene: a canvas over every screen of the app (under the
// networks' own full-screen test ads), kept across loads, with the dimmed screen "ParentalGate"
// that holds the question card. Hidden until a link is tapped.

#include <string>

#include "app/ParentalGate.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_objects.h"
#include "scenes/play_widgets.h"

namespace pellora::shell {

void buildParentalGate(pl::Engine& e) {
    using namespace play;
    pl::Canvas& canvas = pl::createCanvas(e, "ParentalGateCanvas");
    canvas.scaleMode = pl::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1080, 2340};
    canvas.matchWidthOrHeight = 0.5f;
    canvas.sortingOrder = 1500;  // over the in-house interstitial and the loading canvas
    pl::GameObject& root = canvas.gameObject();
    root.setTag("parentalGate");

    // The dimmed screen takes every tap that misses the card's controls.
    pl::Image& screen = uiImage(e, "ParentalGate", root, fill(), pl::Color(0, 0, 0, 0.72f));
    pl::Image& card = uiImage(e, "ParentalGateCard", screen.gameObject(),
                              at(0.5f, 0.5f, {}, {920, 1040}), pl::Color(0.08f, 0.12f, 0.22f, 1));
    pl::GameObject& c = card.gameObject();
    uiText(e, "ParentalGateTitle", c, "For grown-ups", 72, at(0.5f, 0.87f, {}, {760, 120}));
    uiText(e, "ParentalGateHint", c, "Answer to open the link", 44, at(0.5f, 0.77f, {}, {800, 90}))
        .color = pl::Color(0.8f, 0.86f, 1, 1);
    pl::Text& question =
        uiText(e, "ParentalGateQuestion", c, "", 60, at(0.5f, 0.57f, {}, {840, 260}));
    pl::Button& close =
        uiButton(e, "ParentalGateClose", c, {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {108, 108}}, "X",
                 pl::Color(1, 1, 1, 0.85f));

    ParentalGate& gate = root.addComponent<ParentalGate>();
    gate.panel = screen.gameObject().ref();
    gate.question = question.gameObject().ref();
    for (int i = 0; i < 3; ++i) {
        pl::Button& answer = uiButton(
            e, "ParentalGateAnswer" + std::to_string(i), c,
            at(0.2f + 0.3f * static_cast<float>(i), 0.25f, {}, {240, 180}), "?", colors::kButton);
        bindClick(answer, root, "ParentalGate.Answer", i);
        gate.answers[static_cast<std::size_t>(i)] = answer.gameObject().ref();
    }
    bindClick(close, root, "ParentalGate.Close");
    // Hidden from the start: a reloaded first scene's copy, which removes itself at the end of
    // its first frame, is never seen.
    screen.gameObject().setActive(false);
}

}  // namespace pellora::shell
