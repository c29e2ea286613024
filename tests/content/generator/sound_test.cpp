// Synthesised sounds: every creature's sounds and the shared ones are audible, stay within
// [-1, 1], follow the catalogue's pitch and are the same for the same seed.

#include <cmath>
#include <limits>

#include "content/generator/creature_sounds.h"
#include "content/generator/shared_sound_bake.h"
#include "content/generator/sound_steps.h"
#include "content/voice_kinds.h"
#include "platform/audio/audio_clip.h"
#include "tests/content/generator/generator_fixture.h"

using namespace pellora;

namespace {

struct Level {
    float peak = 0, rms = 0;
};

Level levelOf(const pl::AudioClip& clip) {
    Level l;
    double sum = 0;
    for (float s : clip.samples()) {
        l.peak = std::max(l.peak, std::fabs(s));
        sum += static_cast<double>(s) * s;
    }
    l.rms = clip.samples().empty()
                ? 0
                : static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples().size())));
    return l;
}

// Zero crossings a second: a rough measure of pitch.
float crossingsPerSecond(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        n += (s[i - 1] < 0) != (s[i] < 0);
    return static_cast<float>(n) * static_cast<float>(gen::kSampleRate) /
           static_cast<float>(std::max<std::size_t>(s.size(), 1));
}

void expectAudible(const pl::AudioClipPtr& clip, const std::string& what) {
    ASSERT_TRUE(clip) << what;
    EXPECT_EQ(clip->channels(), 1) << what;
    EXPECT_GT(clip->length(), 0.02f) << what;
    EXPECT_LT(clip->length(), 25.0f) << what;
    const Level l = levelOf(*clip);
    EXPECT_LE(l.peak, 1.0f) << what;
    EXPECT_GT(l.peak, 0.3f) << what;
    EXPECT_GT(l.rms, 0.01f) << what << " is not silent";
    for (float s : clip->samples())
        if (!std::isfinite(s)) {
            ADD_FAILURE() << what << " has a sample that is not a number";
            break;
        }
}

}  // namespace

using Sounds = pellora::test::FactoryFixture;

TEST_F(Sounds, EveryCreatureSoundIsAudibleAndInRange) {
    for (const CreatureEntry& e : pellora::test::realCatalogue().creatures) {
        const auto& list = factory.sounds(e.index);
        ASSERT_EQ(list.size(), e.sound.clips.size()) << e.name;
        for (std::size_t k = 0; k < list.size(); ++k)
            expectAudible(list[k], e.name + "/" + e.sound.clips[k]);
        // The clips its states play come from the same sounds.
        for (const CreatureState& st : e.animator.states) {
            if (!st.audio) continue;
            for (const std::string& name : st.audio->clips)
                EXPECT_EQ(factory.sound(e.index, name), factory.sound(e.index, name))
                    << "made once";
        }
    }
    EXPECT_FALSE(capture.contains("generator: ")) << "every voice and sound name has a recipe";
}

TEST_F(Sounds, EverySharedSoundIsAudibleAndTheMusicLoopsForAWhile) {
    for (const std::string& name : CreatureFactory::sharedSoundNames())
        expectAudible(factory.sharedSound(name), name);
    const auto music = factory.sharedSound("music");
    EXPECT_GT(music->length(), 12.0f);
    // The loop's ends meet: no jump where it wraps.
    const auto& s = music->samples();
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.2f);
    EXPECT_EQ(factory.sharedSound("coin"), factory.sharedSound("coin")) << "made once";
    EXPECT_NE(factory.sharedSound("victory1")->samples(),
              factory.sharedSound("victory2")->samples());
}

TEST_F(Sounds, UnknownNamesAreLogged) {
    EXPECT_EQ(factory.sharedSound("fanfare"), nullptr);
    EXPECT_TRUE(capture.contains("generator: no shared sound \"fanfare\""));
    auto odd = factory.sound(48, "sneeze");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->samples(), factory.sound(48, "voice")->samples()) << "the voice stands in";
    EXPECT_TRUE(capture.contains("generator: Dog: no recipe for the sound \"sneeze\""));
}

TEST_F(Sounds, TheCataloguePitchRaisesTheVoice) {
    // The dog and the fox both bark; the fox's pitch is 1.3.
    CreatureEntry dog = *factory.entry(48), fox = *factory.entry(72);
    ASSERT_EQ(dog.sound.voice, fox.sound.voice);
    fox.name = dog.name;  // same noise, only the pitch differs
    const float low = crossingsPerSecond(gen::synthCreatureSound(dog, "voice", 1));
    const float high = crossingsPerSecond(gen::synthCreatureSound(fox, "voice", 1));
    EXPECT_GT(high, low * 1.15f);
}

TEST_F(Sounds, DifferentVoicesSoundDifferent) {
    // One creature of each voice kind: no two give the same samples or the same pitch profile.
    std::vector<std::pair<std::string, std::vector<float>>> voices;
    for (const CreatureEntry& e : pellora::test::realCatalogue().creatures) {
        bool seen = false;
        for (const auto& v : voices)
            seen = seen || v.first == e.sound.voice;
        if (!seen) voices.push_back({e.sound.voice, gen::synthCreatureSound(e, "voice", 3)});
    }
    EXPECT_GE(voices.size(), 20u);
    for (std::size_t a = 0; a < voices.size(); ++a)
        for (std::size_t b = a + 1; b < voices.size(); ++b) {
            const bool sameLength = voices[a].second.size() == voices[b].second.size();
            const bool samePitch = std::fabs(crossingsPerSecond(voices[a].second) -
                                             crossingsPerSecond(voices[b].second)) < 15;
            EXPECT_FALSE(sameLength && samePitch) << voices[a].first << " and " << voices[b].first;
        }
}

TEST_F(Sounds, EveryVoiceKindHasAnAudibleCallAndADifferentSecondOne) {
    for (std::string_view kind : kVoiceKinds) {
        SCOPED_TRACE(kind);
        CreatureEntry e = *factory.entry(48);
        e.sound.voice = kind;
        const std::vector<float> first = gen::synthCreatureSound(e, "voice", 2);
        const std::vector<float> second = gen::synthCreatureSound(e, "voice2", 2);
        float peak = 0;
        for (float s : first)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f);
        EXPECT_GT(first.size(), static_cast<std::size_t>(gen::kSampleRate / 20));
        EXPECT_NE(first, second);
    }
}

TEST_F(Sounds, TheSameSeedGivesTheSameSounds) {
    const CreatureEntry& e = *factory.entry(6);
    EXPECT_EQ(gen::synthCreatureSound(e, "voice", 11), gen::synthCreatureSound(e, "voice", 11));
    EXPECT_NE(gen::synthCreatureSound(e, "voice", 11), gen::synthCreatureSound(e, "voice", 12))
        << "bubbles fall otherwise";
    EXPECT_EQ(gen::synthSharedSound("music", 5), gen::synthSharedSound("music", 5));
    EXPECT_NE(gen::synthSharedSound("music", 5), gen::synthSharedSound("music", 6))
        << "the seed picks the tune";
    EXPECT_TRUE(gen::synthSharedSound("nothing", 5).empty());
}

// 87 creatures' sounds made at start took 12 MB while most creatures are never opened.
TEST_F(Sounds, ACreaturesSoundsAreMadeWhenFirstPlayedAndShared) {
    CreatureFactory fresh(pellora::test::realCatalogue(), log);
    for (const CreatureEntry& e : fresh.catalogue().creatures)
        for (const pl::AudioClipPtr& clip : fresh.sounds(e.index))
            ASSERT_FALSE(clip->made()) << e.name << " " << clip->name();
    const pl::AudioClipPtr dogStep = fresh.sound(48, "step");
    EXPECT_GT(dogStep->length(), 0.0f);  // what playing it asks first
    EXPECT_TRUE(dogStep->made());
    EXPECT_TRUE(fresh.sound(72, "step")->made()) << "the fox shares the dog's steps";
    EXPECT_FALSE(fresh.sound(48, "voice")->made());
    EXPECT_EQ(dogStep->samples(), factory.sound(48, "step")->samples())
        << "the same samples as made at once";
}

TEST_F(Sounds, SoundsPreparedOnWorkerThreadsAreTheSameAsThoseMadeOneByOne) {
    CreatureFactory threaded(pellora::test::realCatalogue(), log);
    threaded.prepareSounds(3);
    for (int index : {0, 20, 48, 56, 82}) {
        const auto& a = threaded.sounds(index);
        const auto& b = factory.sounds(index);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k)
            EXPECT_EQ(a[k]->samples(), b[k]->samples()) << factory.entry(index)->name << " " << k;
    }
    EXPECT_EQ(threaded.sharedSound("music")->samples(), factory.sharedSound("music")->samples());
    // Creatures of a size share their steps.
    EXPECT_EQ(factory.sound(48, "step"), factory.sound(72, "step")) << "the dog and the fox";
    EXPECT_NE(factory.sound(48, "step"), factory.sound(64, "step")) << "the dog and the elephant";
}
// Without threads the shared sounds are made a few steps a frame: the steps give the same
// samples as making a sound at once, the first name first, and a sound asked for before its
// turn is finished then.
TEST(SharedSoundBake, StepsGiveTheSameSamplesTheFirstNameFirst) {
    gen::SharedSoundBake bake({"victory1", "coin", "nothing", "tick"}, 7);
    EXPECT_FALSE(bake.holds("nothing"));
    EXPECT_TRUE(bake.holds("coin"));
    int steps = 0;
    while (bake.making("victory1")) {
        bake.step(0);  // one step a call
        ++steps;
    }
    EXPECT_GT(steps, 10) << "a tune is made note by note";
    EXPECT_TRUE(bake.making("coin")) << "nothing else began meanwhile";
    EXPECT_EQ(bake.take("tick"), gen::synthSharedSound("tick", 7)) << "finished when asked for";
    EXPECT_FALSE(bake.holds("tick"));
    while (!bake.finished())
        bake.step(0);
    EXPECT_EQ(bake.take("victory1"), gen::synthSharedSound("victory1", 7));
    EXPECT_EQ(bake.take("coin"), gen::synthSharedSound("coin", 7));
    EXPECT_FALSE(bake.holds("coin"));
    EXPECT_EQ(bake.take("coin"), gen::synthSharedSound("coin", 7)) << "made afresh once taken";
}

// The final scaling of a long sound, a part a step, is the one made in one go: the loudest
// sample in the last part, a sample that is not a number, the fades at both ends or none.
TEST(SoundSteps, AFinishInPartsIsTheFinishInOneGo) {
    gen::synth::Samples long_(300000);
    for (std::size_t i = 0; i < long_.size(); ++i)
        long_[i] = 0.3f * std::sin(static_cast<float>(i) * 0.01f);
    long_[299000] = 1.7f;
    long_[1234] = std::numeric_limits<float>::quiet_NaN();
    for (const bool fade : {true, false}) {
        gen::synth::SoundSteps steps;
        steps.add([&long_](gen::synth::Samples& out) { out = long_; });
        steps.finish(0.55f, fade);
        int calls = 0;
        while (steps.step())
            ++calls;
        EXPECT_GT(calls, 4) << "in parts";
        gen::synth::Samples once = long_;
        gen::synth::finish(once, 0.55f, fade);
        EXPECT_EQ(steps.take(), once) << "fade " << fade;
    }
    gen::synth::SoundSteps silent;
    silent.finish(0.8f, true);
    gen::synth::Samples none;
    gen::synth::finish(none, 0.8f, true);
    EXPECT_EQ(silent.take(), none) << "nothing becomes a short silence";
}

// The factory without threads hands out clips at once; they take their samples from the steps
// when first played, whether the steps are done or not, and keep them.
TEST_F(Sounds, WithoutThreadsSharedSoundsAreTheSameAndKept) {
    CreatureFactory stepped(pellora::test::realCatalogue(), log);
    stepped.prepareSounds(0);
    EXPECT_FALSE(stepped.sharedSoundMade("music"));
    EXPECT_TRUE(stepped.sharedSoundMade("nothing"));
    const pl::AudioClipPtr pop = stepped.sharedSound("pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_FALSE(pop->made()) << "handed out before it is made";
    EXPECT_EQ(pop->samples(), factory.sharedSound("pop")->samples());
    EXPECT_FALSE(pop->deferredSamples()) << "never let go, so never made again in a frame";
    EXPECT_EQ(stepped.sharedSound("pop"), pop);
    EXPECT_EQ(stepped.sharedSound("fanfare"), nullptr);
}
