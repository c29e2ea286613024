// Where there are no threads the generated music is made a few steps a frame: the play screen
// plays the app's short tune until it is made, then the generated music from its start.

#include <gtest/gtest.h>

#include "content/generator/creature_factory.h"
#include "platform/audio/audio_source.h"
#include "tests/proof/app_harness.h"

using namespace pellora;

namespace {

TEST(GeneratedMusic, MadeOverFramesItTakesTheShortTunesPlace) {
    proof::AppOptions options;
    options.soundThreads = 0;
    proof::AppHarness app(proof::freshFolder("generated_music"), std::move(options));
    pl::Engine& e = app.engine();
    CreatureFactory* factory = CreatureFactory::find(e);
    ASSERT_NE(factory, nullptr);
    pl::GameObject* music = e.findWithTag("musicobject");
    ASSERT_NE(music, nullptr);
    auto* source = music->getComponent<pl::AudioSource>();
    ASSERT_NE(source, nullptr);

    app.frame();
    ASSERT_FALSE(factory->sharedSoundMade("music")) << "made in steps, not in the first frame";
    const pl::AudioClipPtr tune = source->clip();
    ASSERT_TRUE(tune);
    EXPECT_TRUE(tune->made()) << "the short tune meanwhile, not a clip still being made";
    EXPECT_TRUE(source->isPlaying());

    int frames = 0;
    while (!factory->sharedSoundMade("music") && frames < 20000) {
        app.frame();
        ++frames;
    }
    ASSERT_TRUE(factory->sharedSoundMade("music"));
    EXPECT_GT(frames, 10) << "over many frames";
    app.frame();
    ASSERT_NE(source->clip(), tune);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.1f) << "from its start";
    EXPECT_EQ(source->clip(), factory->sharedSound("music"));
}

// The short tune is made once: the play screen started again plays the same clip.
TEST(GeneratedMusic, ASceneBuiltAgainPlaysTheSameShortTune) {
    proof::AppOptions options;
    options.soundThreads = 0;
    proof::AppHarness app(proof::freshFolder("short_tune"), std::move(options));
    pl::Engine& e = app.engine();
    const auto tuneOf = [&e]() -> pl::AudioClipPtr {
        pl::GameObject* music = e.findWithTag("musicobject");
        auto* source = music ? music->getComponent<pl::AudioSource>() : nullptr;
        return source ? source->clip() : nullptr;
    };
    app.frame();
    const pl::AudioClipPtr tune = tuneOf();
    ASSERT_TRUE(tune);
    ASSERT_TRUE(e.loadScene(e.activeSceneIndex()));
    app.frame();  // the old scene goes
    app.frame();  // the new one is built
    ASSERT_FALSE(CreatureFactory::find(e)->sharedSoundMade("music")) << "still the tune's time";
    EXPECT_EQ(tuneOf(), tune);
}

}  // namespace
