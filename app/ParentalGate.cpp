/*
 * Holds a link back until a question is answered. Ask stores the url, draws the question and shows
 * the panel; Answer or Close ends the round, and only the index in current_.right passes the url
 * on to pl::LinkOpener. The panel's active flag is the sole record of an open round, so without a
 * panel IsShown() stays false and Answer and Close do nothing.
 */
#include "app/ParentalGate.h"

#include "platform/core/engine.h"
#include "platform/device/links.h"
#include "platform/ui/text.h"

namespace pellora {

namespace {

void setText(pl::GameObject* o, const std::string& text) {
    if (!o) return;
    if (pl::Text* t = o->getComponent<pl::Text>()) t->text = text;
}

}  // namespace

void ParentalGate::onCreated() {
    if (engine().findAllWithTag("parentalGate").size() > 1) {
        engine().destroy(gameObject());
        return;
    }
    engine().dontDestroyOnLoad(gameObject());
}

void ParentalGate::Ask(std::string url) {
    // A second request during an open round is dropped, so the url and question on screen keep
    // belonging together.
    if (IsShown() || url.empty()) return;
    pendingUrl_ = std::move(url);
    current_ = makeGateQuestion(random());
    setText(question.get(), current_.text);
    // The label at position i shows answers[i], so each button must pass its own position to
    // Answer; buttons that are unset or have no child are skipped.
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (pl::GameObject* button = answers[i].get(); button && button->childCount() > 0)
            setText(button->child(0), std::to_string(current_.answers[i]));
    if (pl::GameObject* p = panel.get()) p->setActive(true);
    log("parental gate: shown");
}

void ParentalGate::Answer(int index) {
    if (!IsShown()) return;
    // Taken out before hide(), which clears pendingUrl_.
    const std::string url = std::move(pendingUrl_);
    hide();
    // An index outside 0..2 also counts as a wrong answer.
    if (index != current_.right) {
        log("parental gate: failed");
        return;
    }
    log("parental gate: passed");
    if (pl::LinkOpener* opener = engine().services().find<pl::LinkOpener>())
        opener->open(url);
    else
        log("parental gate: no link handler for " + url);
}

void ParentalGate::Close() {
    if (!IsShown()) return;
    hide();
    log("parental gate: failed (closed)");
}

bool ParentalGate::IsShown() const {
    const pl::GameObject* p = panel.get();
    return p && p->activeSelf();
}

void ParentalGate::hide() {
    pendingUrl_.clear();
    if (pl::GameObject* p = panel.get()) p->setActive(false);
}

const pl::OperationTable& ParentalGate::operations() const {
    static const pl::OperationTable table{
        pl::op("Ask", &ParentalGate::Ask),
        pl::op("Answer", &ParentalGate::Answer),
        pl::op("Close", &ParentalGate::Close),
    };
    return table;
}

void ParentalGate::remapRefs(const pl::RefRemap& remap) {
    remap(panel);
    remap(question);
    for (auto& a : answers)
        remap(a);
}

}  // namespace pellora
