// State machines built from catalogue entries: parameters, states and their sound behaviours,
// and transitions that let the first true parameter win without swinging between states.

#include <gtest/gtest.h>

#include "content/creature_controller.h"
#include "game/PlayAudioClip.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"

namespace pellora {
namespace {

// Builds state machines from a hand-made creature with four states and from the shipped entries,
// then checks both the built data and how it plays. The first tests look at the controller alone;
// ControllerRun puts one on an Animator in a running Engine and steps frames, and its `playing`
// helper names the state reached or reports a swing. Declaration order carries meaning: the first
// parameter is the resting one and gives way to other true ones, and a non-resting state, once
// entered, holds until its own parameter goes false.
CreatureEntry sample() {
    CreatureEntry c;
    c.name = "Dog";
    c.sound.clips = {"voice", "voice2", "step"};
    // Only "idle" starts true. The order matters, as it decides which parameter wins when several
    // are true.
    c.animator.parameters = {{"idle", true}, {"walk", false}, {"eat", false}, {"play", false}};
    CreatureState idle;
    idle.name = "Idle";
    idle.parameter = "idle";
    idle.length = 2;
    idle.events = {{1.2f, "sesCal", 0}};
    CreatureState walk;
    walk.name = "Walk";
    walk.parameter = "walk";
    walk.speed = 1.5f;
    // The same clip is used twice, at points 0.15 and 0.65, half a cycle apart. After the points
    // come the pitch limits and the stateSpeed.
    walk.audio = CreatureStateAudio{{"step", "step"}, {0.15f, 0.65f}, 0.9f, 1.1f, 4};
    CreatureState eat;
    eat.name = "Eat";
    eat.parameter = "eat";
    eat.loop = false;
    eat.audio = CreatureStateAudio{{"voice"}, {0.3f}, 1, 1.2f, 0};
    // No audio is set here, so this state must end up without a sound behaviour, like "Idle".
    CreatureState play;
    play.name = "Play";
    play.parameter = "play";
    c.animator.states = {idle, walk, eat, play};
    return c;
}

TEST(CreatureController, ParametersStatesAndSoundBehavioursFollowTheEntry) {
    const auto k = buildCreatureController(sample());
    ASSERT_EQ(k->parameters.size(), 4u);
    EXPECT_EQ(k->parameters[0].name, "idle");
    EXPECT_EQ(k->parameters[0].type, pl::AnimatorParameterType::Bool);
    EXPECT_TRUE(k->parameters[0].defaultBool);
    EXPECT_FALSE(k->parameters[1].defaultBool);
    ASSERT_EQ(k->states.size(), 4u);
    EXPECT_EQ(k->defaultState, 0);
    EXPECT_FLOAT_EQ(k->states[1].speed, 1.5f);
    EXPECT_FALSE(k->states[2].loop);
    EXPECT_TRUE(k->states[0].behaviours.empty());
    EXPECT_TRUE(k->states[3].behaviours.empty());
    ASSERT_EQ(k->states[1].behaviours.size(), 1u);
    // Behaviours are held through their base type, hence the cast; the null check after it fails
    // the test if another kind was attached. The controller keeps ownership.
    const auto* walk = dynamic_cast<const PlayAudioClip*>(k->states[1].behaviours[0].get());
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->clips.size(), 2u);
    // A clip with no given asset is named after the creature and the clip: "Dog/step".
    EXPECT_EQ(walk->clips[0]->name(), "Dog/step");
    EXPECT_EQ(walk->frame, (std::vector<float>{0.15f, 0.65f}));
    // One flag per point in `frame`, each starting false.
    EXPECT_EQ(walk->caldi, (std::vector<bool>{false, false}));
    EXPECT_FLOAT_EQ(walk->pitchmin, 0.9f);
    EXPECT_FLOAT_EQ(walk->pitchmax, 1.1f);
    EXPECT_FLOAT_EQ(walk->stateSpeed, 4);
    // Stand-in clips: the state's length and clip events, no parts.
    EXPECT_FLOAT_EQ(k->states[0].clip->length, 2);
    ASSERT_EQ(k->states[0].clip->events.size(), 1u);
    EXPECT_EQ(k->states[0].clip->events[0].function, "sesCal");
    EXPECT_TRUE(k->states[0].clip->parts.empty());
    // Follows the entry's own sound list, so "voice2" is present although no state plays it.
    const auto sounds = creatureSounds(sample());
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[1]->name(), "Dog/voice2");
}

TEST(CreatureController, GivenAssetsAreUsedAndMissingOnesFallBack) {
    CreatureAssets assets;
    assets.sound = [](const CreatureEntry&, const std::string& name) -> pl::AudioClipPtr {
        if (name != "step") return nullptr;
        return pl::AudioClip::fromSamples("made step", std::vector<float>(100), 1, 8000);
    };
    assets.motion = [](const CreatureEntry&,
                       const CreatureState& s) -> std::shared_ptr<const pl::AnimationClip> {
        if (s.name != "Walk") return nullptr;
        auto clip = std::make_shared<pl::AnimationClip>();
        clip->name = "made walk";
        return clip;
    };
    const auto k = buildCreatureController(sample(), assets);
    EXPECT_EQ(k->states[1].clip->name, "made walk");
    EXPECT_EQ(k->states[0].clip->name, "Dog/Idle");
    const auto* eat = dynamic_cast<const PlayAudioClip*>(k->states[2].behaviours[0].get());
    EXPECT_EQ(eat->clips[0]->name(), "Dog/voice");
    const auto* walk = dynamic_cast<const PlayAudioClip*>(k->states[1].behaviours[0].get());
    EXPECT_EQ(walk->clips[0]->name(), "made step");
}

class ControllerRun : public ::testing::Test {
  protected:
    pl::Engine engine;
    // Points at a component of an object the engine made, so it is not deleted here.
    pl::Animator* anim = nullptr;

    ControllerRun() {
        engine.log().setStderr(false);
        // Ends with the constructor, so building is over before a test runs its first frame.
        pl::Engine::BuildScope scope(engine);
        anim = &engine.createObject("Model").addComponent<pl::Animator>();
        anim->setController(buildCreatureController(sample()));
    }
    // The first update only sets the baseline, since a change asked for just before may happen in
    // it. From the second on, a different state counts as a swing, and the returned text, such as
    // "swings Idle->Walk", fails the caller's comparison and shows the pair.
    std::string playing(int updates = 3) {
        std::string last;
        for (int i = 0; i < updates; ++i) {
            engine.frame(1 / 60.0f);
            const std::string now(anim->currentState().name);
            if (i > 0 && now != last) return "swings " + last + "->" + now;
            last = now;
        }
        return last;
    }
};

TEST_F(ControllerRun, TheFirstTrueParameterWinsAndTheRestingOneDoesNotHoldTheMachine) {
    EXPECT_EQ(playing(), "Idle");
    anim->setBool("walk", true);  // "idle" is still true
    EXPECT_EQ(playing(), "Walk");
    anim->setBool("play", true);  // a later parameter does not pull it away
    // Ten updates instead of three leave more time for a late transition to show up.
    EXPECT_EQ(playing(10), "Walk");
    anim->setBool("eat", true);
    EXPECT_EQ(playing(10), "Walk");
    // "eat" and "play" are both true now, and "eat" is declared earlier, so it is next although
    // "play" was set first.
    anim->setBool("walk", false);  // the next true one in declaration order
    EXPECT_EQ(playing(), "Eat");
    anim->setBool("eat", false);
    EXPECT_EQ(playing(), "Play");
    anim->setBool("play", false);
    anim->setBool("idle", false);
    EXPECT_EQ(playing(), "Idle");  // nothing set: the default state
}

TEST_F(ControllerRun, EveryShippedCreatureRoamsFromRestWhenItsRoamingParameterIsSet) {
    pl::LogCapture logs(engine.log());
    const CreatureCatalogue cat = loadCatalogue(defaultCataloguePath(), engine.log());
    ASSERT_EQ(cat.size(), 87);
    for (const CreatureEntry& c : cat.creatures) {
        SCOPED_TRACE(c.name);
        // The same animator is reused for the next creature. The check that follows shows it
        // starts from the new entry's resting state, with nothing carried over from the last one.
        anim->setController(buildCreatureController(c));
        EXPECT_EQ(playing(), c.animator.states[0].name);
        std::string roam;
        // Takes the first roaming parameter in declaration order, in case a creature can both walk
        // and fly.
        for (const CreatureParameter& p : c.animator.parameters)
            if (roam.empty() && (p.name == "walk" || p.name == "swim" || p.name == "fly"))
                roam = p.name;
        anim->setBool(roam, true);
        const std::string state = playing();
        const int index = anim->currentState().index;
        // A negative index would be used as a subscript in the next check, so the test stops here.
        ASSERT_GE(index, 0) << state;
        // Controller states keep the order of the entry's states, so the index fits both lists.
        EXPECT_EQ(c.animator.states[std::size_t(index)].parameter, roam) << state;
        EXPECT_NE(anim->getBehaviour<PlayAudioClip>(state), nullptr) << "roaming needs audio";
    }
    // Collected over the whole run: neither building nor playing any of the creatures may log a
    // complaint from these two sources.
    EXPECT_FALSE(logs.contains("animator:"));
    EXPECT_FALSE(logs.contains("content:"));
}

}  // namespace
}  // namespace pellora
