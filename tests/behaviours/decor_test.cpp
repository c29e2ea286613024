// Life on the play screen: the decor builder finds the play screen's objects by name, skips
// quietly what is absent, turns the burst template into a shockwave whose copies flash on
// their own, and gives the jewels, hints and the flying-creature button their motions.

#include "behaviours/FlipFlop.h"
#include "behaviours/FlipFlopTwo.h"
#include "behaviours/Rotation.h"
#include "behaviours/Shockwave.h"
#include "behaviours/UpDownObject.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_shapes.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/bubbles_scene.h"
#include "scenes/play_screen_names.h"
#include "scenes/sample_scene.h"
#include "tests/behaviours/scene_fixture.h"

using namespace pellora;

namespace {

struct Decor : test::SceneWorld {
    // Stand-ins for the play screen's objects, named as it names them.
    void standIns() {
        pl::Engine::BuildScope scope(*engine);
        pl::GameObject& holder = engine->createObject(play::kWorldTemplates);
        holder.setActive(false);
        pl::GameObject& burst = engine->createObject(play::kShockWaveTemplate, &holder);
        burst.addComponent<pl::MeshRenderer>(pl::shareMesh(pl::makeRing(0.5f, 2.5f, 16)), nullptr);
        engine->createObject(play::kJewelTemplate, &holder);
        pl::GameObject& drop = engine->createObject(play::kBirakButton);
        engine->createObject("Label", &drop).addComponent<pl::Text>();
        engine->createObject(play::kBonusCoinButton).addComponent<pl::Image>();
        engine->createObject(play::kUcanButton).setPosition({900, 1400, 0});
        buildDecor(*engine);
    }
};

}  // namespace

TEST_F(Decor, WithNothingToDecorateItIsQuiet) {
    {
        pl::Engine::BuildScope scope(*engine);
        buildDecor(*engine);
    }
    frames(3);
    EXPECT_EQ(engine->objectCount(), 0u);
    EXPECT_TRUE(logs->lines().empty());
}

TEST_F(Decor, GivesEachPieceItsMotion) {
    standIns();
    EXPECT_TRUE(engine->findAny(play::kShockWaveTemplate)->getComponent<Shockwave>());
    auto* spin = engine->findAny(play::kJewelTemplate)->getComponent<Rotation>();
    ASSERT_TRUE(spin);
    EXPECT_FLOAT_EQ(spin->rotationsPerMinute * 240, 120) << "degrees a second";
    EXPECT_TRUE(engine->findAny("Label")->getComponent<FlipFlopTwo>());
    EXPECT_TRUE(engine->findAny(play::kBonusCoinButton)->getComponent<FlipFlop>());
    pl::GameObject* ucan = engine->findAny(play::kUcanButton);
    ASSERT_TRUE(ucan->getComponent<UpDownObject>());
    // The bob swings about 20 pixels and comes back: no drift over its 2-second period.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 100; ++i) {
        frames(1, 0.02f);
        low = std::min(low, ucan->position().y);
        high = std::max(high, ucan->position().y);
    }
    EXPECT_NEAR(high - low, 20, 1.5f);
    EXPECT_NEAR(low, 1400, 1.0f);
    frames(400, 0.02f);
    EXPECT_GE(ucan->position().y, 1399.0f);
    EXPECT_LE(ucan->position().y, 1422.0f);
    // Wired once: a second pass adds nothing.
    {
        pl::Engine::BuildScope scope(*engine);
        buildDecor(*engine);
    }
    EXPECT_EQ(engine->findAny(play::kShockWaveTemplate)->getComponents<Shockwave>().size(), 1u);
}

// What the creature does when it collects a jewel: a copy of the template at the jewel, shown,
// gone 4 s later. The copy flashes on its own.
TEST_F(Decor, ACopyOfTheBurstTemplateFlashesWhenShown) {
    standIns();
    frames(2);
    pl::GameObject* tpl = engine->findAny(play::kShockWaveTemplate);
    pl::GameObject& copy = engine->instantiate(*tpl);
    copy.setPosition({3, 0, 20});
    copy.setActive(true);
    engine->destroy(copy, 4);
    const pl::Ref<pl::GameObject> ref(copy);
    pl::GameObject* fx = copy.findChild(bubbles::kShockwaveFX);
    auto* light = copy.findChild(bubbles::kShockwaveLight)->getComponent<pl::Light>();
    ASSERT_TRUE(fx && light);
    EXPECT_FALSE(copy.getComponent<pl::MeshRenderer>()->enabled())
        << "the look moved to the effect child";
    EXPECT_TRUE(fx->getComponent<pl::MeshRenderer>());
    frames(2);
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_GT(light->intensity, 7.5f);
    frames(60);
    EXPECT_NEAR(light->intensity, 4, 0.3f);
    EXPECT_FLOAT_EQ(light->range, 10);
    // The template itself never flashes.
    EXPECT_FALSE(tpl->findChild(bubbles::kShockwaveFX)->activeInHierarchy());
    frames(180);
    EXPECT_FALSE(ref) << "the creature's 4-second removal ends the copy";
}

TEST_F(Decor, TheFirstSceneGetsItsLife) {
    ASSERT_TRUE(engine->loadSceneNow(0));
    frames(2);
    pl::GameObject* burst = engine->findAny(play::kShockWaveTemplate);
    if (!burst) GTEST_SKIP() << "the play screen is not assembled in this tree";
    EXPECT_TRUE(burst->getComponent<Shockwave>());
    EXPECT_TRUE(engine->findAny(play::kJewelTemplate)->getComponent<Rotation>());
    EXPECT_TRUE(engine->findAny(play::kUcanButton)->getComponent<UpDownObject>());
    EXPECT_TRUE(
        engine->findAny(play::kBirakButton)->findChild("Label")->getComponent<FlipFlopTwo>());
    EXPECT_TRUE(engine->findAny(play::kBonusCoinButton)->getComponent<FlipFlop>());
}
