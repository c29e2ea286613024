#pragma once
// Small scenes for the animator tests: a creature whose first child carries the animator, parts
// below it, a behaviour that records its calls, and a component that receives clip events.

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/internal/animation_system.h"
#include "platform/core/engine.h"

namespace pl::test {

// Lines like "A:enter 0.125", shared by the behaviours and receivers of one test.
struct Calls {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
};

// Records enter / update / exit with the state's name and normalized time.
class Recorder : public BehaviourOf<Recorder> {
  public:
    Calls* calls = nullptr;
    std::string label;
    int updates = 0;  // this clone's own count

    void onStateEnter(Animator&, const AnimatorStateInfo& s, int) override { note("enter", s); }
    void onStateUpdate(Animator&, const AnimatorStateInfo& s, int) override {
        ++updates;
        note("update", s);
    }
    void onStateExit(Animator&, const AnimatorStateInfo& s, int) override { note("exit", s); }

  private:
    void note(const char* what, const AnimatorStateInfo& s) {
        if (calls)
            calls->add(label + ":" + what + " " + std::string(s.name) + " " +
                       std::to_string(s.normalizedTime));
    }
};

inline std::shared_ptr<Recorder> recorder(Calls& calls, std::string label) {
    auto r = std::make_shared<Recorder>();
    r->calls = &calls;
    r->label = std::move(label);
    return r;
}

// Receives clip events: "Hit <arg> @<frame>".
class Receiver : public ComponentOf<Receiver> {
    PL_COMPONENT("Receiver");

  public:
    Calls* calls = nullptr;
    void Hit(int arg) {
        if (calls)
            calls->add("Hit " + std::to_string(arg) + " @" +
                       std::to_string(engine().time().frameCount()));
    }
    void Ping() {
        if (calls) calls->add("Ping @" + std::to_string(engine().time().frameCount()));
    }
    const OperationTable& operations() const override {
        static const OperationTable t{op("Hit", &Receiver::Hit), op("Ping", &Receiver::Ping)};
        return t;
    }
};

inline std::shared_ptr<AnimationClip> clipOf(std::string name, float length,
                                             std::vector<AnimationEvent> events = {}) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->events = std::move(events);
    c->finish();
    return c;
}

// "Creature" at the root, its first child "Model" with the animator, and "Model/Body/Head".
struct Creature {
    GameObject* root = nullptr;
    GameObject* model = nullptr;
    GameObject* body = nullptr;
    GameObject* head = nullptr;
    Animator* animator = nullptr;
};

inline Creature makeCreature(Engine& e, std::shared_ptr<const AnimatorController> controller,
                             std::string name = "Creature") {
    Engine::BuildScope scope(e);
    Creature c;
    c.root = &e.createObject(std::move(name));
    c.model = &e.createObject("Model", c.root);
    c.body = &e.createObject("Body", c.model);
    c.head = &e.createObject("Head", c.body);
    c.head->setLocalPosition({0, 1, 0});
    c.animator = &c.model->addComponent<Animator>();
    c.animator->setController(std::move(controller));
    return c;
}

// An engine that keeps its log off standard error.
struct QuietEngine : Engine {
    QuietEngine() { log().setStderr(false); }
};

}  // namespace pl::test
