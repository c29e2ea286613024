// Every scene of the build list, built as the player builds it: every binding a scene sets on a
// button, slider, press or show event names an object, a component on it, an operation of that
// component and an argument the operation takes; every "call" of a stored scenario names an
// operation its component has. A renamed class or operation fails here instead of in a log line.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "behaviours/PressBindings.h"
#include "behaviours/ShowBindings.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "tests/proof/app_harness.h"

using namespace pellora;

namespace {

// Why `operation` with `argument` would not run on `target`; empty when it would.
std::string unresolved(const pl::GameObject& target, const std::string& operation,
                       const pl::Value& argument) {
    const auto dot = operation.rfind('.');
    const std::string component = dot == std::string::npos ? "" : operation.substr(0, dot);
    const std::string name = dot == std::string::npos ? operation : operation.substr(dot + 1);
    pl::Value converted;
    if (component == "GameObject") {
        if (name != "SetActive") return "GameObject has no operation " + name;
        return pl::convertValue(argument, pl::ParamType::Bool, converted) ? ""
                                                                          : "SetActive takes bool";
    }
    const pl::Operation* op = nullptr;
    for (const auto& c : target.components())
        if ((component.empty() || c->typeName() == component) && (op = c->operations().find(name)))
            break;
    if (!op) return target.name() + " has no " + operation;
    if (!pl::convertValue(argument, op->param, converted))
        return operation + " takes " + pl::paramTypeName(op->param);
    return "";
}

// One event's bindings, checked; `eventValue` is what the event passes when a binding asks.
void checkEvent(const std::string& where, const std::vector<pl::Binding>& bindings,
                const pl::Value& eventValue, std::vector<std::string>& problems, int& checked) {
    for (const pl::Binding& b : bindings) {
        ++checked;
        const pl::GameObject* target = b.target.get();
        const std::string why =
            !target ? "no target"
                    : unresolved(*target, b.operation, b.passEventValue ? eventValue : b.argument);
        if (!why.empty()) problems.push_back(where + " -> " + b.operation + ": " + why);
    }
}

struct SceneCheck {
    std::vector<std::string> problems;
    int bindings = 0;
    std::map<std::string, std::vector<std::string>> operations;  // component -> its operations
};

void checkScene(pl::Engine& engine, SceneCheck& out) {
    engine.forEachObject([&](pl::GameObject& o) {
        const std::string where = engine.activeSceneName() + ": " + o.name();
        for (const auto& c : o.components()) {
            auto& ops = out.operations[std::string(c->typeName())];
            if (ops.empty())
                for (const pl::Operation& op : c->operations().all())
                    ops.push_back(op.name);
        }
        if (auto* b = o.getComponent<pl::Button>())
            checkEvent(where, b->onClick.bindings, {}, out.problems, out.bindings);
        if (auto* s = o.getComponent<pl::Slider>())
            checkEvent(where, s->onValueChanged.bindings, pl::Value(0.5f), out.problems,
                       out.bindings);
        if (auto* p = o.getComponent<PressBindings>()) {
            checkEvent(where, p->onPress.bindings, {}, out.problems, out.bindings);
            checkEvent(where, p->onRelease.bindings, {}, out.problems, out.bindings);
        }
        if (auto* s = o.getComponent<ShowBindings>())
            checkEvent(where, s->onShown.bindings, {}, out.problems, out.bindings);
        return true;
    });
}

// Every scene once, each run for a few frames so that start-up wiring has happened.
SceneCheck checkEveryScene() {
    proof::AppHarness app(proof::freshFolder("scene_bindings"));
    SceneCheck check;
    for (int i = 0; i < app.engine().sceneCount(); ++i) {
        EXPECT_TRUE(app.engine().loadSceneNow(i)) << i;
        for (int f = 0; f < 3; ++f)
            app.frame();
        checkScene(app.engine(), check);
    }
    return check;
}

std::string lines(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items)
        out += s + "\n";
    return out;
}

}  // namespace

// A binding target with one operation that takes a float.
class Dial : public pl::ComponentOf<Dial> {
    PL_COMPONENT("Dial");

  public:
    float value = 0;
    void Turn(float to) { value = to; }
    const pl::OperationTable& operations() const override {
        static const pl::OperationTable table{pl::op("Turn", &Dial::Turn)};
        return table;
    }
};

TEST(SceneBindings, AnOperationIsResolvedByComponentNameOperationAndArgument) {
    pl::Engine engine;
    pl::GameObject& o = engine.createObject("holder");
    o.addComponent<pl::Button>();
    o.addComponent<Dial>();
    const struct {
        const char* operation;
        pl::Value argument;
        bool resolves;
    } cases[] = {
        {"GameObject.SetActive", pl::Value(true), true},
        {"GameObject.SetActive", pl::Value(std::string("yes")), false},
        {"GameObject.Destroy", pl::Value(), false},
        {"Dial.Turn", pl::Value(0.25f), true},
        {"Dial.Turn", pl::Value(3), true},  // an integer reads as a float
        {"Dial.Turn", pl::Value(), false},
        {"Turn", pl::Value(0.5f), true},  // any component that has it
        {"Dial.Spin", pl::Value(0.25f), false},
        {"Knob.Turn", pl::Value(0.25f), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unresolved(o, c.operation, c.argument).empty(), c.resolves) << c.operation;
}

TEST(SceneBindings, EveryBindingOfEveryScenePointsAtAnOperationThatTakesItsArgument) {
    const SceneCheck check = checkEveryScene();
    EXPECT_GT(check.bindings, 20) << "the scenes set their buttons' bindings";
    EXPECT_EQ(lines(check.problems), "");
}

TEST(SceneBindings, EveryCallOfAStoredScenarioNamesAnOperationOfItsComponent) {
    const SceneCheck check = checkEveryScene();
    std::vector<std::string> problems;
    int calls = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(PELLORA_SOURCE_DIR "/tests/scenarios")) {
        if (entry.path().extension() != ".scn") continue;
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            std::istringstream words(line);
            std::string command, target, operation;
            if (!(words >> command >> target >> operation) || command != "call") continue;
            const auto dot = operation.rfind('.');
            const auto component = check.operations.find(operation.substr(0, dot));
            // Probes that a scenario adds itself are not in the scenes.
            if (dot == std::string::npos || component == check.operations.end()) continue;
            ++calls;
            const auto& ops = component->second;
            if (std::find(ops.begin(), ops.end(), operation.substr(dot + 1)) == ops.end())
                problems.push_back(entry.path().filename().string() + ":" + std::to_string(number) +
                                   ": " + operation);
        }
    }
    EXPECT_GT(calls, 0) << "the scenarios call scene components by name";
    EXPECT_EQ(lines(problems), "");
}
