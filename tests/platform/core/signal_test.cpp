// Signals and callbacks that end with their component.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/signal.h"

using namespace pl;

namespace {

// Checks three rules: handlers run in the order they were added and changes made during a fire
// wait for the next one, a question is answered no if any handler refuses, and a callback wrapped
// by whileAlive stops reaching its component once that is destroyed. Listener is the component the
// wrapped callbacks write to. The signals are held by the test, not by the component, so they can
// still be fired after it has gone.
class Listener : public ComponentOf<Listener> {
    PL_COMPONENT("Listener");

  public:
    std::string heard;
};

}  // namespace

TEST(Signal, FiresInOrderAndChangesDuringAFireTakeEffectNextTime) {
    Signal<void(int)> signal;
    std::string heard;
    // Captured by reference because the id is known only after add has returned, which is before
    // the handler first runs.
    int second = 0;
    signal.add([&](int v) { heard += "a" + std::to_string(v); });
    second = signal.add([&](int v) {
        heard += "b" + std::to_string(v);
        // Both changes happen while the signal is firing. The first fire still gives only a1b1;
        // the second runs a and the added handler, giving a2late.
        signal.add([&](int) { heard += "late"; });
        signal.remove(second);
    });
    signal.fire(1);
    EXPECT_EQ(heard, "a1b1");
    signal.fire(2);
    EXPECT_EQ(heard, "a1b1a2late");
    EXPECT_EQ(signal.size(), 2u);
    signal.clear();
    signal.fire(3);
    EXPECT_EQ(heard, "a1b1a2late");
}

TEST(Signal, AQuestionIsYesUnlessOneHandlerSaysNo) {
    const struct {
        std::vector<bool> answers;
        bool yes;
    } cases[] = {{{}, true}, {{true}, true}, {{true, false, true}, false}, {{false}, false}};
    for (const auto& c : cases) {
        Signal<bool(const std::string&)> question;
        int asked = 0;
        for (bool a : c.answers)
            question.add([&asked, a](const std::string&) {
                ++asked;
                return a;
            });
        EXPECT_EQ(question.ask("Home"), c.yes);
        EXPECT_EQ(asked, static_cast<int>(c.answers.size())) << "every handler is asked";
    }
}

TEST(WhileAlive, TheCallbackReachesItsComponentUntilItIsDestroyed) {
    Engine engine;
    GameObject& o = engine.createObject("listener");
    Listener& listener = o.addComponent<Listener>();
    Signal<void(const std::string&)> said;
    Signal<bool()> allowed;
    said.add(whileAlive(&listener, [](Listener* l, const std::string& word) { l->heard += word; }));
    allowed.add(whileAlive(&listener, [](Listener*) { return true; }));
    Signal<bool()> mayShow;  // answered yes when its component is gone, as without handlers
    // The last argument is the answer once the component is gone; allowed leaves it out and then
    // answers false.
    mayShow.add(whileAlive(
        &listener, [](Listener*) { return false; }, true));
    said.fire("hello");
    EXPECT_EQ(listener.heard, "hello");
    EXPECT_TRUE(allowed.ask());
    EXPECT_FALSE(mayShow.ask());

    engine.destroy(o);
    engine.frame(0.016f);  // the destroy flush
    ASSERT_EQ(engine.find("listener"), nullptr);
    said.fire("again");  // nothing to reach; no crash under the sanitizers
    EXPECT_FALSE(allowed.ask()) << "a destroyed component answers with the default";
    EXPECT_TRUE(mayShow.ask()) << "or with the answer given for it";
}
