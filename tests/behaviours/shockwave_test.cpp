// The shockwave burst: the fade figures, the growing range, the four-second showing, a held fade
// clock, and bursts that overlap.

#include <gtest/gtest.h>

#include "behaviours/Shockwave.h"
#include "platform/core/engine.h"
#include "platform/render/light.h"

using namespace pellora;

namespace {

// Quarter-second frames keep every figure exact in single precision.
constexpr float kDt = 0.25f;

struct Burst : ::testing::Test {
    pl::Engine engine;
    pl::GameObject* fx = nullptr;
    pl::Light* light = nullptr;
    Shockwave* wave = nullptr;

    Burst() {
        engine.log().setStderr(false);
        pl::Engine::BuildScope scope(engine);
        auto& root = engine.createObject("shockwave");
        fx = &engine.createObject("fx", &root);
        light = &root.addComponent<pl::Light>();
        wave = &root.addComponent<Shockwave>();
        wave->ShockwaveFX = fx;
        wave->ShockwaveLight = light;
        wave->lightRangeSizeStart = 1;
        wave->lightRangeSizeEnd = 3;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kDt);
    }
};

}  // namespace

TEST_F(Burst, StartUpHidesTheEffectAndTakesTheStartRange) {
    EXPECT_FLOAT_EQ(wave->fadeRange, 3.5f);
    EXPECT_FLOAT_EQ(wave->lightIntensity, 8);
    EXPECT_FLOAT_EQ(wave->fadeTime, 2);
    frames(1);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FLOAT_EQ(wave->fadeRange, 1);
    EXPECT_FALSE(wave->activeShockwave);
}

TEST_F(Burst, IntensityFallsFromEightToZeroOverTwoSecondsThenTheEffectHidesAtFour) {
    frames(1);
    // The burst starts between frames; its first fade step runs at once with the last
    // frame's duration, so t is 0.25 s after it.
    ASSERT_TRUE(wave->call("Patlat"));
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(wave->activeShockwave);
    EXPECT_FLOAT_EQ(light->intensity, 7);
    std::vector<float> intensity{light->intensity};
    for (int i = 0; i < 9; ++i) {
        frames(1);
        intensity.push_back(light->intensity);
    }
    // t = 0.25, 0.5, ... 2.0: 8 x (1 - t / 2); at 1 s exactly 4.
    EXPECT_EQ(intensity, (std::vector<float>{7, 6, 5, 4, 3, 2, 1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(wave->t, 0) << "t returns to 0 when the fade ends";
    EXPECT_TRUE(fx->activeSelf());
    frames(6);  // 3.75 s after the burst began
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(wave->activeShockwave);
    frames(1);  // 4 s
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(wave->activeShockwave);
    EXPECT_FLOAT_EQ(light->intensity, 0);
}

TEST_F(Burst, RangeGrowsHalfAUnitPerFrameUpToTheEndAndKeepsItForTheNextBurst) {
    frames(1);
    wave->Patlat();
    std::vector<float> range{light->range};
    for (int i = 0; i < 5; ++i) {
        frames(1);
        range.push_back(light->range);
    }
    EXPECT_EQ(range, (std::vector<float>{1.5f, 2, 2.5f, 3, 3, 3}));
    frames(20);
    wave->Patlat();
    EXPECT_FLOAT_EQ(light->range, 3) << "the grown range is not set back between bursts";
    EXPECT_FLOAT_EQ(light->intensity, 7) << "the fade starts afresh";
}

TEST_F(Burst, RangeStepIsPerFrameNotPerSecond) {
    frames(1);
    wave->lightRangeSizeEnd = 100;
    wave->Patlat();
    for (int i = 0; i < 4; ++i)
        engine.frame(0.01f);
    EXPECT_FLOAT_EQ(light->range, 1 + 5 * 0.5f);
}

TEST_F(Burst, AHeldFadeClockNeverEndsTheFadeButTheEffectStillHidesAtFourSeconds) {
    frames(1);
    wave->pauseTime = 1;
    wave->Patlat();
    frames(20);  // 5 s
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FLOAT_EQ(wave->t, 0);
    EXPECT_FLOAT_EQ(light->intensity, 8) << "the light keeps its last intensity";
    wave->pauseTime = 0;
    frames(4);  // the fade was still running and now moves on
    EXPECT_FLOAT_EQ(light->intensity, 4);
}

TEST_F(Burst, ASecondBurstRunsAlongsideAndTheFirstOnesEndHidesTheEffect) {
    frames(1);
    wave->Patlat();
    frames(8);  // 2 s in: the first fade is over
    wave->Patlat();
    frames(8);  // 4 s after the first burst: its end hides the effect
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(wave->activeShockwave);
    frames(8);
    EXPECT_FALSE(fx->activeSelf());
}

TEST_F(Burst, FadeTimeZeroEndsAtOnce) {
    frames(1);
    wave->fadeTime = 0;
    wave->Patlat();
    frames(2);
    EXPECT_FLOAT_EQ(wave->t, 0);
    EXPECT_TRUE(fx->activeSelf());
}

TEST_F(Burst, TheFadeCalledByNameRunsAloneWithoutShowingTheEffect) {
    frames(1);
    ASSERT_TRUE(wave->call("FadeLight"));
    frames(3);
    EXPECT_FLOAT_EQ(light->intensity, 4);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_FALSE(wave->activeShockwave);
    ASSERT_TRUE(wave->call("launchShockwave"));
    EXPECT_TRUE(fx->activeSelf());
}
