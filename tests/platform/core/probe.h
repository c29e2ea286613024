/*
 * Gives tests a component whose hooks and operations each append "label:name" to a log that the
 * test owns, so calls on several components can be compared as one ordered list.
 */
#pragma once
// A component that records its hooks into a shared call log.

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace pl::test {

struct CallLog {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
};

class Probe : public ComponentOf<Probe> {
    PL_COMPONENT("Probe");

  public:
    // Not owned, so the log must outlive the probe. While it is null, hooks leave no line.
    CallLog* calls = nullptr;
    std::string label;
    int frames = 0;
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onFirstEnabled() override { note("first"); }
    void onFrame() override {
        // Counted apart from the log, so clearing the log or having none doesn't change it.
        ++frames;
        note("frame");
    }
    void onLate() override { note("late"); }
    void onDisabled() override { note("disabled"); }
    void onDestroyed() override { note("destroyed"); }
    void onApplicationPause(bool p) override { note(p ? "paused" : "resumed"); }
    void Ping() { note("Ping"); }
    void Add(int v) { note("Add " + std::to_string(v)); }
    const OperationTable& operations() const override {
        // One table serves all probes, built at the first call; it holds member functions, not an
        // object.
        static const OperationTable t{op("Ping", &Probe::Ping), op("Add", &Probe::Add)};
        return t;
    }

  private:
    void note(const std::string& what) {
        if (calls) calls->add(label + ":" + what);
    }
};

inline Probe& addProbe(GameObject& o, CallLog& log, std::string label) {
    // The scope closes on return, after the log and label are set, so the created and enabled
    // hooks are recorded too.
    Engine::BuildScope scope(o.engine());
    auto& p = o.addComponent<Probe>();
    p.calls = &log;
    p.label = std::move(label);
    return p;
}

}  // namespace pl::test
