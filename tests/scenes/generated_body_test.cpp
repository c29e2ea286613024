// A creature's generated parts and state machine exist only while it is shown: made when it is
// opened, let go when another one is, and made again the same when it is opened again.

#include <gtest/gtest.h>

#include <memory>

#include "game/PlayAudioClip.h"
#include "game/SelectPlanePlacer.h"
#include "platform/animation/animator.h"
#include "platform/render/mesh_renderer.h"
#include "tests/proof/app_harness.h"

using namespace pellora;

namespace {

struct Shown {
    int parts = 0;
    int states = 0;
    float swimStep = 0;  // the swim state's step, undone by the plane's scale once
    std::weak_ptr<pl::Mesh> mesh;
};

Shown look(pl::GameObject& creature) {
    Shown out;
    pl::GameObject* model = creature.child(0);
    if (!model) return out;
    out.parts = static_cast<int>(model->getComponentsInChildren<pl::MeshRenderer>().size());
    if (out.parts > 0) out.mesh = model->getComponentsInChildren<pl::MeshRenderer>()[0]->mesh;
    auto* animator = model->getComponent<pl::Animator>();
    if (animator && animator->controller()) {
        out.states = static_cast<int>(animator->controller()->states.size());
        if (auto* audio = animator->getBehaviour<PlayAudioClip>("Swim"))
            out.swimStep = audio->stateSpeed;
    }
    return out;
}

TEST(GeneratedBody, ACreatureHasItsBodyAndStateMachineOnlyWhileShown) {
    proof::AppHarness app(proof::freshFolder("generated_body"));
    pl::Engine& e = app.engine();
    app.frame();
    pl::GameObject* plane = e.findWithTag("selectPlane");
    ASSERT_NE(plane, nullptr);
    auto* placer = plane->getComponent<SelectPlanePlacer>();
    ASSERT_NE(placer, nullptr);
    // Two fish that are not the first (the free swimmer shares the first fish's meshes).
    ASSERT_GT(placer->animals.size(), 3u);
    pl::GameObject& a = *placer->animals[2];
    pl::GameObject& b = *placer->animals[3];
    const auto open = [&](int index, pl::GameObject& creature) {
        placer->HayvaniAktifEt(index);
        for (int i = 0; i < 10 && !creature.activeSelf(); ++i)
            app.frame();
        app.frame();
    };

    EXPECT_EQ(look(a).parts, 0) << "never shown: no parts";
    EXPECT_EQ(look(a).states, 0) << "never shown: no state machine";

    open(2, a);
    ASSERT_TRUE(a.activeSelf());
    const Shown first = look(a);
    EXPECT_GE(first.parts, 5);
    EXPECT_GT(first.states, 0);
    EXPECT_GT(first.swimStep, 0);

    open(3, b);
    ASSERT_FALSE(a.activeSelf());
    EXPECT_GE(look(b).parts, 5);
    EXPECT_EQ(look(a).parts, 0) << "hidden: its parts went";
    EXPECT_EQ(look(a).states, 0);
    EXPECT_TRUE(first.mesh.expired()) << "nothing keeps the hidden creature's meshes";

    open(2, a);
    const Shown again = look(a);
    EXPECT_EQ(again.parts, first.parts);
    EXPECT_EQ(again.states, first.states);
    EXPECT_FLOAT_EQ(again.swimStep, first.swimStep) << "the plane's scale undone once, not twice";
}

}  // namespace
