/*
 * Plays a parsed scenario between the frames of a running engine. step() first works off the wait
 * in progress, then executes commands until one blocks, one fails or none is left. execute() only
 * starts a wait, by setting framesLeft_, waitUntil_, releasePending_ or realWait_, and later steps
 * clear it. Input, text and screenshots go through the hooks, while objects, time and the log come
 * from the engine. Failures pass through fail(), which records the reason and ends the run.
 */
#include "player/scenario_runner.h"

#include <chrono>

#include "platform/audio/audio.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/format.h"
#include "platform/prefs/prefs.h"
#include "tests/support/view_probe.h"

namespace pellora {

namespace {

constexpr int kTapFinger = 9;  // a finger id the host never uses for the mouse

// The texts the scenario's log expectations name: all the runner keeps of the log.
std::vector<std::string> watchedTexts(const Scenario& s) {
    // The watch gets its texts up front, so each command that later calls seen() must be listed
    // here. wait-for keeps its text in args[1], after the word "log".
    std::vector<std::string> texts;
    for (const ScenarioCommand& c : s.commands)
        if (c.kind == CommandKind::ExpectLog)
            texts.push_back(c.args[0]);
        else if (c.kind == CommandKind::WaitFor)
            texts.push_back(c.args[1]);
    return texts;
}

// Null when there is no audio service or its backend does not record; the sound commands then fail
// with a message.
pl::RecordingBackend* recorder(pl::Engine& e) {
    auto* audio = e.services().find<pl::Audio>();
    return audio ? dynamic_cast<pl::RecordingBackend*>(&audio->backend()) : nullptr;
}

}  // namespace

// watch_ is built from the member scenario_, because the parameter has been moved from by then.
// This needs scenario_ declared before watch_ in the class.
ScenarioRunner::ScenarioRunner(pl::Engine& engine, Scenario scenario, ScenarioHooks hooks)
    : engine_(engine),
      scenario_(std::move(scenario)),
      hooks_(std::move(hooks)),
      watch_(std::make_unique<LogWatch>(engine.log(), watchedTexts(scenario_))) {
    // While a wait-for waits, frames follow the wall clock: what it waits for may come from
    // real-time work that reports nothing pending (a server's slow answer, say).
    pendingGauge_ = engine_.pendingWork().watch("wait-for", [this] {
        // Reports 1 during a wait-for and 0 otherwise. A settle must not count, since it waits for
        // pending work to end and would be waiting for itself.
        return std::size_t{realWait_ && realWait_->kind == CommandKind::WaitFor};
    });
    // Probes already present are reused rather than attached twice.
    if (!engine_.findComponentByName("ViewProbe", true)) {
        pl::GameObject& probes = engine_.createObject("ScenarioProbes");
        engine_.dontDestroyOnLoad(probes);
        attachScenarioProbes(probes);
    }
}

ScenarioRunner::~ScenarioRunner() {
    // The gauge's callback captures `this`, so it must go before the runner does, and the engine
    // must still be alive here.
    engine_.pendingWork().unwatch(pendingGauge_);
}

double ScenarioRunner::realNow() const {
    // Only differences between two readings are used, so the clock's starting point does not
    // matter.
    if (hooks_.realSeconds) return hooks_.realSeconds();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int ScenarioRunner::currentLine() const {
    if (realWait_) return realWait_->line;
    // step() moves next_ on before executing, so the command that blocks is the one before it:
    // while the first command waits, next_ is 1 and its line is in commands[0].
    if (blocked() && next_ > 0) return scenario_.commands[next_ - 1].line;
    return next_ < scenario_.commands.size() ? scenario_.commands[next_].line : 0;
}

bool ScenarioRunner::realWaitOver() {
    // Call only with realWait_ set. The reference points into scenario_, so it stays valid after
    // realWait_ is cleared below.
    const ScenarioCommand& c = *realWait_;
    const bool over =
        c.kind == CommandKind::WaitFor ? watch_->seen(c.args[1]) : !engine_.pendingWork().busy();
    // Success is tested before the deadline, so a text that arrives just as time runs out still
    // counts.
    if (over) {
        realWait_ = nullptr;
        return true;
    }
    if (realNow() < realDeadline_) return false;
    realWait_ = nullptr;
    const std::string limit = pl::toText(c.seconds) + " s";
    if (c.kind == CommandKind::WaitFor) {
        const auto recent = watch_->recent();
        fail(c, "wait-for: no line with \"" + c.args[1] + "\" after " + limit +
                    (recent.empty() ? std::string() : "; the last line: " + recent.back()));
    } else {
        fail(c, "settle: still pending after " + limit + ": " + engine_.pendingWork().describe());
    }
    return false;
}

ScenarioRunner::Status ScenarioRunner::step() {
    if (status_ != Status::Running) return status_;
    // A tap presses in one step and releases in the next, so one frame runs with the finger down.
    // The release takes the whole step; the next command waits for another.
    if (releasePending_) {
        releasePending_ = false;
        if (hooks_.touch) hooks_.touch(kTapFinger, 2, releaseAt_.x, releaseAt_.y);
        return status_;
    }
    if (framesLeft_ > 0) {
        --framesLeft_;
        return status_;
    }
    if (waitUntil_ >= 0) {
        // The small margin absorbs rounding in the clock's sum. "wait 0.5" begun at 2.0 goes on at
        // the first step where the clock has reached 2.5.
        if (engine_.time().unscaledTime() + 1e-9 < waitUntil_) return status_;
        waitUntil_ = -1;
    }
    if (realWait_ && !realWaitOver()) return status_;
    while (next_ < scenario_.commands.size()) {
        const ScenarioCommand& c = scenario_.commands[next_++];
        if (!execute(c)) return status_;
        // quit returns true but sets Finished, so the status is checked as well as the result.
        if (status_ != Status::Running) return status_;
        // Checked at once, so a wait-for or settle that is already satisfied costs no frame, and
        // the loop goes on to the next command.
        if (realWait_ && !realWaitOver()) return status_;
        if (blocked()) {
            // The frame about to run is the first one counted. "frames 2" leaves 1 here, the next
            // step makes it 0, and the step after that goes on. "frames 0" does not block at all.
            if (framesLeft_ > 0) --framesLeft_;
            return status_;
        }
    }
    status_ = Status::Finished;
    return status_;
}

// Returns false so that execute() can report and leave in one statement.
bool ScenarioRunner::fail(const ScenarioCommand& c, const std::string& why) {
    status_ = Status::Failed;
    failure_ = scenario_.file + ":" + std::to_string(c.line) + ": " + why;
    engine_.log().write("scenario: " + failure_);
    return false;
}

pl::GameObject* ScenarioRunner::target(const std::string& spec) const {
    if (spec.empty()) return nullptr;
    // "#sceneObj" looks up the tag sceneObj, and "@ViewProbe" gives the object that carries that
    // component. Other text is an object name.
    if (spec[0] == '#') return engine_.findWithTag(std::string_view(spec).substr(1));
    if (spec[0] == '@') {
        pl::Component* c = engine_.findComponentByName(std::string_view(spec).substr(1), true);
        return c ? &c->gameObject() : nullptr;
    }
    if (pl::GameObject* o = engine_.find(spec)) return o;
    return engine_.findAny(spec);
}

bool ScenarioRunner::execute(const ScenarioCommand& c) {
    const auto& a = c.args;
    switch (c.kind) {
        case CommandKind::Wait:
            // Even "wait 0" takes one frame, because a time of 0 or more counts as blocked until
            // the next step.
            waitUntil_ = engine_.time().unscaledTime() + c.seconds;
            return true;
        case CommandKind::WaitFor:
        case CommandKind::Settle:
            // The pointer stays valid across steps because the command list is not changed after
            // construction.
            realWait_ = &c;
            realDeadline_ = realNow() + c.seconds;
            return true;
        case CommandKind::Frames:
            framesLeft_ = c.count;
            return true;
        case CommandKind::Tap: {
            pl::Vec2 at;
            if (!hooks_.centreOf || !hooks_.centreOf(a[0], at))
                return fail(c, "tap: no shown UI object named \"" + a[0] + "\"");
            if (hooks_.touch) hooks_.touch(kTapFinger, 0, at.x, at.y);
            releasePending_ = true;
            // The release uses the point found at the press, even if the object has moved or been
            // hidden since.
            releaseAt_ = at;
            return true;
        }
        case CommandKind::Touch: {
            // checkArgs admits only three words, so the last case is "up". Touches do not block: a
            // down and an up on successive lines reach the hook before the same frame unless a
            // "frames 1" stands between them.
            const int phase = a[0] == "down" ? 0 : a[0] == "move" ? 1 : 2;
            if (hooks_.touch) hooks_.touch(c.count, phase, c.x, c.y);
            return true;
        }
        case CommandKind::Key:
            if (hooks_.key) hooks_.key(a[0], a[1] == "down");
            return true;
        case CommandKind::Call: {
            pl::GameObject* o = target(a[0]);
            if (!o) return fail(c, "call: no object \"" + a[0] + "\"");
            const std::string arg = a.size() > 2 ? a[2] : std::string();
            if (!engine_.callOperationText(*o, a[1], arg))
                return fail(c, "call: " + a[1] + " failed on \"" + a[0] + "\"");
            return true;
        }
        case CommandKind::SetPref: {
            if (!hooks_.prefs) return fail(c, "set-pref: no preference store");
            if (a[0] == "int") {
                int v = 0;
                // The result can be ignored because checkArgs has already parsed this text.
                pl::parseInt(a[2], v);
                hooks_.prefs->setInt(a[1], v);
            } else if (a[0] == "float") {
                float v = 0;
                pl::parseFloat(a[2], v);
                hooks_.prefs->setFloat(a[1], v);
            } else {
                hooks_.prefs->setString(a[1], a[2]);
            }
            return true;
        }
        case CommandKind::ExpectLog:
            if (!watch_->seen(a[0])) return fail(c, "expect-log: no line with \"" + a[0] + "\"");
            return true;
        case CommandKind::ExpectSound:
        case CommandKind::ExpectNoSound:
        case CommandKind::ClearSounds: {
            pl::RecordingBackend* sounds = recorder(engine_);
            if (!sounds) return fail(c, "sounds are recorded only on headless runs");
            if (c.kind == CommandKind::ClearSounds) {
                sounds->clear();
                return true;
            }
            const int played = sounds->playCount(a[0]);
            const int want = c.kind == CommandKind::ExpectNoSound ? 0 : c.count;
            // With two plays recorded, a plain expect-sound passes, a count of 1 fails, and
            // expect-no-sound, which wants 0, fails.
            const bool ok = want < 0 ? played > 0 : played == want;
            if (ok) return true;
            std::string heard;
            for (const auto& [clip, n] : sounds->playCounts())
                heard += (heard.empty() ? "" : ", ") + clip + " " + std::to_string(n);
            return fail(c, std::string(c.kind == CommandKind::ExpectNoSound ? "expect-no-sound"
                                                                            : "expect-sound") +
                               ": \"" + a[0] + "\" played " + std::to_string(played) +
                               " times (heard: " + (heard.empty() ? "nothing" : heard) + ")");
        }
        case CommandKind::ExpectActive: {
            pl::GameObject* o = engine_.findAny(a[0]);
            if (!o) return fail(c, "expect-active: no object \"" + a[0] + "\"");
            const bool want = a[1] == "true";
            if (o->activeInHierarchy() != want)
                return fail(c, "expect-active: \"" + a[0] + "\" is " +
                                   (o->activeInHierarchy() ? "shown" : "hidden"));
            return true;
        }
        case CommandKind::ExpectText: {
            std::optional<std::string> t = hooks_.textOf ? hooks_.textOf(a[0]) : std::nullopt;
            if (!t) return fail(c, "expect-text: no text widget on \"" + a[0] + "\"");
            if (*t != a[1])
                return fail(
                    c, "expect-text: \"" + a[0] + "\" shows \"" + *t + "\", not \"" + a[1] + "\"");
            return true;
        }
        case CommandKind::ExpectPref: {
            if (!hooks_.prefs) return fail(c, "expect-pref: no preference store");
            pl::Prefs& p = *hooks_.prefs;
            if (!p.hasKey(a[0])) return fail(c, "expect-pref: no key \"" + a[0] + "\"");
            // The stored value in its own type, as text.
            std::string have;
            const int sentinel = -2147483647;
            // The type is found by trying getters, relying on each to return its default for a key
            // of another type. A second read with default 0 tells a stored sentinel from a
            // fallback. For the string "5" the int reads give the sentinel and 0, the float read
            // gives its default, and getString is used.
            if (int i = p.getInt(a[0], sentinel); i != sentinel || p.getInt(a[0], 0) == sentinel)
                have = std::to_string(i);
            else if (float f = p.getFloat(a[0], -1e30f); f != -1e30f)
                have = pl::toText(f);
            else
                have = p.getString(a[0]);
            // Compared as text, so a float must be written the way toText prints it.
            if (have != a[1])
                return fail(
                    c, "expect-pref: \"" + a[0] + "\" is \"" + have + "\", not \"" + a[1] + "\"");
            return true;
        }
        case CommandKind::Screenshot:
            if (!hooks_.screenshot || !hooks_.screenshot(a[0]))
                return fail(c, "screenshot: could not save " + a[0]);
            return true;
        case CommandKind::Quit:
            // step() sees this status right after execute() returns, and the remaining commands
            // are not run.
            status_ = Status::Finished;
            return true;
    }
    return true;
}

}  // namespace pellora
