/*
 * Checks scenario scripts from text to outcome: parsing into commands or an error with its line,
 * watching the log for expected texts, and running the commands against an engine frame by frame.
 * The run tests share a fixture whose engine, preferences and hooks outlive a single script, while
 * each call of run() builds a new runner; a counter value or a recorded sound therefore carries
 * over from one script to the next within a test. Hooks and the stepped clock must be set before
 * run(), because the runner receives them when it is built. The runner steps first and the
 * engine's frame follows, which is what the exact frame counts rest on.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_backend.h"
#include "platform/prefs/prefs.h"
#include "player/log_watch.h"
#include "player/scenario.h"
#include "player/scenario_runner.h"

using namespace pellora;

// Parses a script with the commands in their ordinary form. Only a few fields are checked one by
// one; the count of 16 shows that neither comment became a command and that no line was lost.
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
    // Argument 0 is the type and argument 1 the key, so the quoted text is argument 2. It keeps
    // its space as well as its #.
    EXPECT_EQ(s.commands[9].args[2], "1 0#1") << "a # inside quotes is text";
    EXPECT_EQ(s.commands.back().kind, CommandKind::Quit);
}

TEST(ScenarioParse, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // The nan and inf rows matter because common number parsers accept those words, and nan also
    // slips past a check such as "less than zero", every comparison with it being false. Each
    // place that reads a number has to refuse them itself.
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
        {"wait nan\n", 1, "seconds"},
        {"wait inf\n", 1, "seconds"},
        {"touch down 0 nan 1\n", 1, "two numbers"},
        {"set-pref float musicVolume inf\n", 1, "finite number"},
        {"wait-for \"x\"\n", 1, "usage: wait-for log"},
        {"wait-for line \"x\"\n", 1, "wait-for log \"TEXT\""},
        {"wait-for log \"x\" -2\n", 1, "number of seconds, not \"-2\""},
        {"wait-for log \"x\" soon\n", 1, "number of seconds, not \"soon\""},
        {"wait-for log \"x\" nan\n", 1, "number of seconds"},
        {"frames 1\nsettle -1\n", 2, "settle takes a number of seconds, not \"-1\""},
        {"settle later\n", 1, "settle takes a number of seconds"},
        {"settle inf\n", 1, "settle takes a number of seconds"},
        {"settle 1 2\n", 1, "usage: settle [SECONDS]"},
        {"expect-sound coin many\n", 1, "whole number of plays"},
        {"expect-sound coin -1\n", 1, "whole number of plays"},
        {"expect-no-sound\n", 1, "usage: expect-no-sound CLIP"},
        {"clear-sounds now\n", 1, "usage: clear-sounds"},
    };
    for (const auto& c : cases) {
        Scenario s;
        ScenarioError err;
        EXPECT_FALSE(parseScenario(c.text, "f.scn", s, err)) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text;
        EXPECT_NE(err.text().find(c.says), std::string::npos) << err.text();
        // rfind with start 0 can match only at the beginning, so this asks whether the message
        // starts with the script's name.
        EXPECT_EQ(err.text().rfind("f.scn:", 0), 0u);
    }
}

TEST(ScenarioParse, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    Scenario s;
    ScenarioError err;
    // A hex escape in a C++ string runs on for as long as hex digits follow. It ends here because
    // "w" is not one; a command beginning with a letter from a to f would need the literal split
    // in two.
    ASSERT_TRUE(
        parseScenario("\xEF\xBB\xBFwait 1\nsettle\nwait-for log \"a b\" 2.5\n", "bom.scn", s, err))
        << err.text();
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].kind, CommandKind::Wait);
    EXPECT_FLOAT_EQ(s.commands[1].seconds, 10) << "settle's limit defaults to 10 s";
    // Argument 0 is the word log, so the text to look for is argument 1.
    EXPECT_EQ(s.commands[2].args[1], "a b");
    EXPECT_FLOAT_EQ(s.commands[2].seconds, 2.5f);
    // Only at the start of the file: elsewhere the mark is an unknown word.
    EXPECT_FALSE(parseScenario("wait 1\n\xEF\xBB\xBFwait 1\n", "bom.scn", s, err));
    // The same scenario and error objects are used again after a success, and the error now names
    // the line of the second mark.
    EXPECT_EQ(err.line, 2);
}

TEST(LogWatchTest, KeepsWhatExpectationsNeedAndAFixedWindow) {
    pl::Log log;
    log.setStderr(false);
    // The watch is given its texts up front and a window of four lines. It must exist before the
    // first write, as it checks lines when they arrive and does not keep them all.
    LogWatch watch(log, {"early one", "late one", "never"}, 4);
    log.write("an early one at the start");
    for (int i = 0; i < 50000; ++i)
        log.write("frame line " + std::to_string(i));
    log.write("the late one");
    EXPECT_TRUE(watch.seen("early one")) << "matched as it arrived, kept after 50,000 lines";
    EXPECT_TRUE(watch.seen("late one"));
    EXPECT_FALSE(watch.seen("never"));
    // Such a line was written, but its text was not among those given at the start and it has long
    // left the window.
    EXPECT_FALSE(watch.seen("frame line 7")) << "a text no expectation names is not kept";
    // One early line, 50,000 frame lines and one late line: the count covers what was written, not
    // what is still held.
    EXPECT_EQ(watch.lineCount(), 50002u);
    const std::vector<std::string> want = {"frame line 49997", "frame line 49998",
                                           "frame line 49999", "the late one"};
    EXPECT_EQ(watch.recent(), want);
}

namespace {

// Something for scripts to act on. Each Add changes a value the test can read and also logs the
// new total, so the same call serves expectations on the log.
class Counter : public pl::ComponentOf<Counter> {
    PL_COMPONENT("Counter");

  public:
    int value = 0;
    void Add(int v) {
        value += v;
        log("counter now " + std::to_string(value));
    }
    // Lets a script's "Counter.Add" find the method by its name.
    const pl::OperationTable& operations() const override {
        static const pl::OperationTable t{pl::op("Add", &Counter::Add)};
        return t;
    }
};

struct RunFixture : ::testing::Test {
    pl::Engine engine;
    pl::MemoryPrefs prefs;
    ScenarioHooks hooks;
    // Gives the object a name, a tag and a component, so scripts can reach it as counter, #ctr or
    // @Counter. Preferences live in memory, so no test leaves any behind.
    void SetUp() override {
        engine.log().setStderr(false);
        auto& o = engine.createObject("counter");
        o.setTag("ctr");
        o.addComponent<Counter>();
        hooks.prefs = &prefs;
    }
    // A wall clock for wait-for and settle that moves a tenth of a second per reading.
    double realTime = 0;
    // Time advances per reading, not per second, so time limits run out after the same number of
    // readings on any machine. The first reading is 0.1, and the clock is not reset between runs
    // in one test.
    void steppedRealClock() {
        hooks.realSeconds = [this] { return realTime += 0.1; };
    }
    // Runs before each frame `n` (0-based), after the runner's step.
    std::function<void(int n)> beforeFrame;
    // Runs the scenario to its end; returns the final status.
    ScenarioRunner::Status run(const char* text, std::string* failure = nullptr,
                               int* framesRun = nullptr) {
        Scenario s;
        ScenarioError err;
        EXPECT_TRUE(parseScenario(text, "run.scn", s, err)) << err.text();
        // A new runner for each script, built on the fixture's engine, so state in the engine
        // stays while the script's own progress starts afresh.
        ScenarioRunner r(engine, std::move(s), hooks);
        int n = 0;
        // The limit keeps a script that never ends from hanging the test; the status returned is
        // then still Running. When the script ends, the loop breaks before another frame, so n is
        // exactly the number of frames run.
        for (; n < 10000; ++n) {
            if (r.step() != ScenarioRunner::Status::Running) break;
            if (beforeFrame) beforeFrame(n);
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
    // The two calls address one object by tag and by component, and 2 + 3 gives the 5 that the log
    // line and the later check expect.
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
    // The range leaves room for rounding: ten steps of 0.1f need not add up to exactly one second.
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
    // Each script fails on its only command. The object counter exists and is shown but has no
    // text widget, which makes the first and last rows fail for their own reasons and not for a
    // missing object.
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
    // Stands in for the user interface: it knows one name and returns false for others, which is
    // how the runner learns that there is nothing to tap.
    hooks.centreOf = [](std::string_view name, pl::Vec2& at) {
        at = {100, 200};
        return name == "Button";
    };
    // Writes each touch as "id:phase@x,y fN", N being the engine's frame count at that moment.
    hooks.touch = [&](int id, int phase, float x, float y) {
        events.push_back(std::to_string(id) + ":" + std::to_string(phase) + "@" +
                         std::to_string(static_cast<int>(x)) + "," +
                         std::to_string(static_cast<int>(y)) + " f" +
                         std::to_string(engine.time().frameCount()));
    };
    EXPECT_EQ(run("tap Button\n"), ScenarioRunner::Status::Finished);
    ASSERT_EQ(events.size(), 2u);
    // The first 13 characters end just before the frame number, so these checks fix the touch id
    // 9, the phase (0 for the press, 2 for the release) and the place, but not on which frame it
    // happens.
    EXPECT_EQ(events[0].substr(0, 13), "9:0@100,200 f");
    EXPECT_EQ(events[1].substr(0, 13), "9:2@100,200 f");
    EXPECT_NE(events[0], events[1]) << "the release comes a frame later";
}

TEST_F(RunFixture, WaitForRunsFramesUntilTheLineComesAndPacesMeanwhile) {
    steppedRealClock();
    std::vector<std::string> pendingSeen;
    beforeFrame = [&](int n) {
        pendingSeen.push_back(engine.pendingWork().describe());
        // The awaited line is written on the seventh pass, after the runner has stepped and before
        // that pass's frame.
        if (n == 6) engine.findWithTag("ctr")->getComponent<Counter>()->Add(3);
    };
    int frames = 0;
    EXPECT_EQ(
        run("wait-for log \"counter now 3\" 5\nexpect-log \"counter now 3\"\n", nullptr, &frames),
        ScenarioRunner::Status::Finished);
    // The frame of pass 6 still runs, and the next step sees the line. That same step also carries
    // out the expect-log, otherwise there would be an eighth frame. The limit of 5 s is far off,
    // at a tenth of a second a reading.
    EXPECT_EQ(frames, 7) << "the line came before frame 6 ran";
    ASSERT_FALSE(pendingSeen.empty());
    EXPECT_EQ(pendingSeen.front(), "wait-for 1") << "the host paces while wait-for waits";
    EXPECT_EQ(engine.pendingWork().describe(), "") << "and no longer once it is over";

    // A line already written satisfies it at once.
    beforeFrame = nullptr;
    // The counter stands at 3 from the first run, so this call logs 4. The call and the wait are
    // handled in one step, hence no frame at all.
    EXPECT_EQ(run("call counter Counter.Add 1\nwait-for log \"counter now 4\"\n", nullptr, &frames),
              ScenarioRunner::Status::Finished);
    EXPECT_EQ(frames, 0);
}

TEST_F(RunFixture, WaitForFailsAfterItsRealTimeWithTheLine) {
    steppedRealClock();
    std::string why;
    int frames = 0;
    EXPECT_EQ(run("frames 1\n\nwait-for log \"never\" 1.5\nquit\n", &why, &frames),
              ScenarioRunner::Status::Failed);
    EXPECT_EQ(why.rfind("run.scn:3: wait-for: no line with \"never\" after 1.5 s", 0), 0u) << why;
    // 1.5 s of the stepped clock, a tenth a reading: about 15 frames, never endless.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 20);
}

TEST_F(RunFixture, SettleRunsFramesUntilNothingIsPending) {
    steppedRealClock();
    std::size_t jobs = 3;
    // The engine asks the function again each time, so the count can fall while the script runs.
    engine.pendingWork().watch("jobs", [&] { return jobs; });
    // One job ends after each step: the steps see 3, 2, 1 and then 0, and the fourth ends the
    // script after three frames.
    beforeFrame = [&](int) {
        if (jobs > 0) --jobs;
    };
    int frames = 0;
    EXPECT_EQ(run("settle\nquit\n", nullptr, &frames), ScenarioRunner::Status::Finished);
    EXPECT_EQ(frames, 3);

    // Nothing pending: settles without a frame.
    EXPECT_EQ(run("settle 0\n", nullptr, &frames), ScenarioRunner::Status::Finished);
    EXPECT_EQ(frames, 0);
}

TEST_F(RunFixture, ASettleThatNeverSettlesNamesWhatIsPending) {
    steppedRealClock();
    // A count that never falls, so only the time limit can end the settle.
    engine.pendingWork().watch("http", [] { return std::size_t{2}; });
    std::string why;
    EXPECT_EQ(run("wait 0.2\nsettle 0.5\nquit\n", &why), ScenarioRunner::Status::Failed);
    // The message gives the limit and then each pending name with its count, which tells the
    // reader of a failed run what was being waited for.
    EXPECT_EQ(why, "run.scn:2: settle: still pending after 0.5 s: http 2");
}

TEST_F(RunFixture, SoundExpectationsReadTheRecorder) {
    auto backend = std::make_unique<pl::RecordingBackend>();
    // Taken before the backend is moved into the audio service, which owns it from then on. The
    // pointer stays usable as long as that service keeps the backend.
    pl::RecordingBackend* rec = backend.get();
    engine.addSystemService(std::make_unique<pl::Audio>(engine, std::move(backend)));
    auto& speaker = engine.createObject("speaker");
    auto& source = speaker.addComponent<pl::AudioSource>();
    // Silent samples are enough, as only the name matters. Each call makes a new clip, so the
    // count of 2 for coin shows that plays are counted by name and not by clip object.
    const auto clip = [](const char* name) {
        return pl::AudioClip::fromSamples(name, std::vector<float>(2205), 1, 22050);
    };
    source.playOneShot(clip("coin"));
    source.playOneShot(clip("coin"));
    source.playOneShot(clip("Clownfish/voice"));
    // Checks the recorder directly first, so that a failure further down points at the script
    // commands.
    ASSERT_EQ(rec->playCount("coin"), 2);

    // Without a number, one play or more is enough, so coin passes with two. With a number the
    // count must match exactly: 2 passes here and 3 fails below.
    EXPECT_EQ(run("expect-sound coin\nexpect-sound coin 2\nexpect-sound Clownfish/voice 1\n"
                  "expect-no-sound jewel\n"),
              ScenarioRunner::Status::Finished);
    struct Case {
        const char* text;
        const char* says;
    };
    // The list of what was heard is ordered by name, not by time: Clownfish/voice comes before
    // coin although it was played last.
    const Case cases[] = {
        {"expect-sound coin 3\n",
         "run.scn:1: expect-sound: \"coin\" played 2 times (heard: Clownfish/voice 1, coin 2)"},
        {"expect-sound jewel\n", "\"jewel\" played 0 times"},
        {"frames 1\nexpect-no-sound coin\n", "run.scn:2: expect-no-sound: \"coin\" played 2"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(run(c.text, &why), ScenarioRunner::Status::Failed) << c.text;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    // clear-sounds starts the count again.
    EXPECT_EQ(run("clear-sounds\nexpect-no-sound coin\n"), ScenarioRunner::Status::Finished);
    source.playOneShot(clip("coin"));
    // The count is 1 and not 3: the clearing done by the previous script still holds for this new
    // runner, because the plays are kept in the recorder.
    EXPECT_EQ(run("expect-sound coin 1\n"), ScenarioRunner::Status::Finished);
}

// The fixture has no audio service of its own. The expectation then fails with the reason, instead
// of reporting zero plays as if the sound had been missed.
TEST_F(RunFixture, SoundExpectationsNeedTheRecorder) {
    std::string why;
    EXPECT_EQ(run("expect-sound coin\n", &why), ScenarioRunner::Status::Failed);
    EXPECT_NE(why.find("recorded only on headless runs"), std::string::npos) << why;
}

TEST_F(RunFixture, TheProbesComeWithTheRunnerAndLastThroughSceneLoads) {
    EXPECT_EQ(engine.findComponentByName("ViewProbe", true), nullptr)
        << "nothing but the runner puts a probe in";
    Scenario s;
    ScenarioError err;
    ASSERT_TRUE(parseScenario("frames 1\n", "p.scn", s, err));
    // Building the runner is enough to add the probe; no step or frame has run when it is looked
    // up.
    ScenarioRunner r(engine, std::move(s), hooks);
    pl::Component* probe = engine.findComponentByName("ViewProbe", true);
    ASSERT_NE(probe, nullptr);
    // A persistent object is kept when a scene is replaced, so a script can go on using the probe
    // after a load.
    EXPECT_TRUE(engine.isPersistent(probe->gameObject()));
}
