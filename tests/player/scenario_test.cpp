#include <gtest/gtest.h>

#include "platform/prefs/prefs.h"
#include "player/scenario.h"
#include "player/scenario_runner.h"

using namespace pellora;

TEST(ScenarioParse, EveryCommandAndComments) {
    const char* text = R"(# a comment
wait 0.5
frames 3
tap "Start Button"   # trailing comment
touch down 0 10 20.5
touch move 0 11 21
touch up 0 11 21
key Left down
call #sceneObj PuanManager.PrefePuanKaydet 50
call @SelectPlanePlacer SelectPlanePlacer.HayvanAc 48
set-pref string lockedButtonArr "1 0#1"
expect-log "HayvanAc fonksiyonuna geldi"
expect-active AdsCanvas false
expect-text TxtCoin "250"
expect-pref toplamPuan 250
screenshot out/shot.png
quit
)";
    Scenario s;
    ScenarioError err;
    ASSERT_TRUE(parseScenario(text, "t.scn", s, err)) << err.text();
    ASSERT_EQ(s.commands.size(), 16u);
    EXPECT_EQ(s.commands[0].kind, CommandKind::Wait);
    EXPECT_FLOAT_EQ(s.commands[0].seconds, 0.5f);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[2].args[0], "Start Button");
    EXPECT_FLOAT_EQ(s.commands[3].y, 20.5f);
    EXPECT_EQ(s.commands[9].args[2], "1 0#1") << "a # inside quotes is text";
    EXPECT_EQ(s.commands.back().kind, CommandKind::Quit);
}

TEST(ScenarioParse, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", 2, "unknown command \"jump\""},
        {"frames x\n", 1, "frames takes a whole number"},
        {"\n\ntouch left 0 1 2\n", 3, "touch phase"},
        {"tap\n", 1, "usage: tap NAME"},
        {"expect-log \"open\n", 1, "quote is not closed"},
        {"set-pref int k 1.5\n", 1, "whole number"},
        {"call obj NoDot\n", 1, "Component.Operation"},
        {"expect-active x maybe\n", 1, "true or false"},
        {"wait -1\n", 1, "seconds"},
    };
    for (const auto& c : cases) {
        Scenario s;
        ScenarioError err;
        EXPECT_FALSE(parseScenario(c.text, "f.scn", s, err)) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text;
        EXPECT_NE(err.text().find(c.says), std::string::npos) << err.text();
        EXPECT_EQ(err.text().rfind("f.scn:", 0), 0u);
    }
}

namespace {

class Counter : public pl::ComponentOf<Counter> {
    PL_COMPONENT("Counter");

  public:
    int value = 0;
    void Add(int v) {
        value += v;
        log("counter now " + std::to_string(value));
    }
    const pl::OperationTable& operations() const override {
        static const pl::OperationTable t{pl::op("Add", &Counter::Add)};
        return t;
    }
};

struct RunFixture : ::testing::Test {
    pl::Engine engine;
    pl::MemoryPrefs prefs;
    ScenarioHooks hooks;
    void SetUp() override {
        engine.log().setStderr(false);
        auto& o = engine.createObject("counter");
        o.setTag("ctr");
        o.addComponent<Counter>();
        hooks.prefs = &prefs;
    }
    // Runs the scenario to its end; returns the final status.
    ScenarioRunner::Status run(const char* text, std::string* failure = nullptr,
                               int* framesRun = nullptr) {
        Scenario s;
        ScenarioError err;
        EXPECT_TRUE(parseScenario(text, "run.scn", s, err)) << err.text();
        ScenarioRunner r(engine, std::move(s), hooks);
        int n = 0;
        for (; n < 10000; ++n) {
            if (r.step() != ScenarioRunner::Status::Running) break;
            engine.frame(0.1f);
        }
        if (failure) *failure = r.failure();
        if (framesRun) *framesRun = n;
        return r.status();
    }
};

}  // namespace

TEST_F(RunFixture, CallsWaitsAndExpectationsPass) {
    int frames = 0;
    auto st = run(R"(call #ctr Counter.Add 2
call @Counter Counter.Add 3
expect-log "counter now 5"
wait 1
frames 4
set-pref int toplamPuan 250
expect-pref toplamPuan 250
set-pref string lockedButtonArr "1011"
expect-pref lockedButtonArr 1011
expect-active counter true
)",
                  nullptr, &frames);
    EXPECT_EQ(st, ScenarioRunner::Status::Finished);
    EXPECT_EQ(engine.findWithTag("ctr")->getComponent<Counter>()->value, 5);
    EXPECT_GE(frames, 14);  // 1 s at 0.1 s a frame, then four frames
    EXPECT_LE(frames, 16);
}

TEST_F(RunFixture, FailedExpectationNamesLineAndReason) {
    std::string why;
    auto st =
        run("call counter Counter.Add 1\n\nexpect-log \"counter now 2\"\ncall counter "
            "Counter.Add 1\n",
            &why);
    EXPECT_EQ(st, ScenarioRunner::Status::Failed);
    EXPECT_EQ(why, "run.scn:3: expect-log: no line with \"counter now 2\"");
    EXPECT_EQ(engine.findWithTag("ctr")->getComponent<Counter>()->value, 1)
        << "nothing after the failed line runs";
}

TEST_F(RunFixture, FailuresOfEachKind) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"expect-active counter false\n", "\"counter\" is shown"},
        {"expect-pref nothing 1\n", "no key \"nothing\""},
        {"call ghost Counter.Add 1\n", "no object \"ghost\""},
        {"call counter Counter.Add many\n", "Counter.Add failed"},
        {"tap Nowhere\n", "no shown UI object named \"Nowhere\""},
        {"expect-text counter \"1\"\n", "no text widget"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(run(c.text, &why), ScenarioRunner::Status::Failed) << c.text;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
}

TEST_F(RunFixture, TapPressesThenReleasesOnTheNextFrame) {
    std::vector<std::string> events;
    hooks.centreOf = [](std::string_view name, pl::Vec2& at) {
        at = {100, 200};
        return name == "Button";
    };
    hooks.touch = [&](int id, int phase, float x, float y) {
        events.push_back(std::to_string(id) + ":" + std::to_string(phase) + "@" +
                         std::to_string(static_cast<int>(x)) + "," +
                         std::to_string(static_cast<int>(y)) + " f" +
                         std::to_string(engine.time().frameCount()));
    };
    EXPECT_EQ(run("tap Button\n"), ScenarioRunner::Status::Finished);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].substr(0, 13), "9:0@100,200 f");
    EXPECT_EQ(events[1].substr(0, 13), "9:2@100,200 f");
    EXPECT_NE(events[0], events[1]) << "the release comes a frame later";
}
