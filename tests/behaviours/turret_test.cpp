// The bubble shooter: salvo timing, the catch-up after a release, bubble sizes and turns, the
// pitch, recolouring and clearing.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "behaviours/Turret.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"

using namespace pellora;

namespace {

struct TurretWorld : ::testing::Test {
    pl::Engine engine;
    pl::LogCapture logs{engine.log()};
    std::shared_ptr<pl::Material> bubbles = std::make_shared<pl::Material>("bubbles");
    pl::GameObject* bubbleTemplate = nullptr;
    pl::GameObject* button = nullptr;
    pl::GameObject* muzzle = nullptr;
    Turret* turret = nullptr;
    const pl::Vec3 templateScale{2, 3, 4};

    TurretWorld() {
        engine.log().setStderr(false);
        engine.addSystemService(
            std::make_unique<pl::Audio>(engine, std::make_unique<pl::RecordingBackend>()));
        pl::Engine::BuildScope scope(engine);
        bubbleTemplate = &engine.createObject("bubblePrefab");
        bubbleTemplate->setTag("bubble");
        bubbleTemplate->setLocalScale(templateScale);
        bubbleTemplate->addComponent<pl::MeshRenderer>().setSharedMaterial(bubbles);
        bubbleTemplate->setActive(false);
        button = &engine.createObject("bubbleButton");
        button->addComponent<pl::AudioSource>().setPlayOnAwake(false);
        auto& gun = engine.createObject("turret");
        gun.setPosition({1, 2, 3});
        muzzle = &engine.createObject("firePoint", &gun);
        muzzle->setLocalPosition({0, 1, 0});
        turret = &gun.addComponent<Turret>();
        turret->bulletPrefab = bubbleTemplate;
        turret->bubbleButton = button;
        turret->mtrl = bubbles;
        turret->firePoint = muzzle;
    }

    int bubbleCount() const { return static_cast<int>(engine.findAllWithTag("bubble").size()); }
    // Runs `n` frames of `dt`; returns the bubbles made in each frame.
    std::vector<int> run(int n, float dt) {
        std::vector<int> made;
        for (int i = 0; i < n; ++i) {
            const int before = bubbleCount();
            engine.frame(dt);
            made.push_back(bubbleCount() - before);
        }
        return made;
    }
};

// Indices of the frames that made bubbles.
std::vector<int> salvoFrames(const std::vector<int>& made) {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(made.size()); ++i)
        if (made[static_cast<std::size_t>(i)] != 0) out.push_back(i);
    return out;
}

}  // namespace

TEST_F(TurretWorld, HoldingFromStartFiresEightEveryHalfSecond) {
    turret->pressed = true;
    const std::vector<int> made = run(120, 1 / 60.0f);  // frame i ends at (i + 1) / 60 s
    const std::vector<int> salvos = salvoFrames(made);
    for (int f : salvos)
        EXPECT_EQ(made[static_cast<std::size_t>(f)], 8) << "frame " << f;
    ASSERT_GE(salvos.size(), 3u);
    // The first is due half a second after the first frame (at 1/60 s): frame 30 or 31, the
    // first one past the mark; then every 30 frames.
    EXPECT_GE(salvos[0], 30);
    EXPECT_LE(salvos[0], 31);
    EXPECT_NEAR(salvos[1] - salvos[0], 30, 1);
    EXPECT_NEAR(salvos[2] - salvos[1], 30, 1);
    // Sixteen bubbles after one second of holding (plus a frame past the edge).
    int total = 0;
    for (int i = 0; i <= salvos[0] + 31; ++i)
        total += made[static_cast<std::size_t>(i)];
    EXPECT_EQ(total, 16);
}

TEST_F(TurretWorld, NothingFiresWhileNotHeld) {
    run(90, 1 / 60.0f);
    EXPECT_EQ(bubbleCount(), 0);
}

TEST_F(TurretWorld, PressingAgainAfterThreeSecondsCatchesUpOneSalvoPerFrame) {
    // 0.03 s frames keep every salvo mark clear of a frame edge: the first frame starts the
    // turret at 0.03 s, so salvos are due past 0.53, 1.03, 1.53, ...
    ASSERT_TRUE(turret->call("PressedTrue"));
    std::vector<int> made = run(35, 0.03f);  // to 1.05 s: salvos at 0.54 and 1.05
    EXPECT_EQ(salvoFrames(made), (std::vector<int>{17, 34}));
    ASSERT_TRUE(turret->call("PressedFalse"));
    made = run(100, 0.03f);  // 3 s released
    EXPECT_TRUE(salvoFrames(made).empty());
    ASSERT_TRUE(turret->call("PressedTrue"));
    made = run(30, 0.03f);  // from 4.08 s
    // Marks 1.53 .. 4.03 are past: six salvos in six frames running, then the next past 4.53.
    EXPECT_EQ(salvoFrames(made), (std::vector<int>{0, 1, 2, 3, 4, 5, 16}));
}

TEST_F(TurretWorld, BubblesStartAtTheMuzzleTurnedWithinTheRangesAndSizedPointTwoToOne) {
    turret->pressed = true;
    run(200, 0.05f);  // about twenty salvos
    const auto made = engine.findAllWithTag("bubble");
    ASSERT_GE(made.size(), 150u);
    std::set<float> sizes;
    for (pl::GameObject* b : made) {
        const pl::Vec3 s = b->localScale();
        const float k = s.x / templateScale.x;
        EXPECT_GE(k, 0.2f - 1e-6f);
        EXPECT_LE(k, 1.0f + 1e-6f);
        EXPECT_NEAR(s.y / templateScale.y, k, 1e-5f) << "one factor on all three axes";
        EXPECT_NEAR(s.z / templateScale.z, k, 1e-5f);
        sizes.insert(k);
        const pl::Vec3 p = b->position();
        EXPECT_NEAR(p.x, 1, 1e-4f);
        EXPECT_NEAR(p.y, 3, 1e-4f);
        EXPECT_NEAR(p.z, 3, 1e-4f);
        // The turret is not turned, so the bubble's turn is the muzzle's local turn.
        pl::Vec3 e = b->eulerAngles();
        auto signedAngle = [](float a) { return a > 180 ? a - 360 : a; };
        e = {signedAngle(e.x), signedAngle(e.y), signedAngle(e.z)};
        EXPECT_GE(e.x, -45.01f);
        EXPECT_LE(e.x, 45.01f);
        EXPECT_GE(e.y, -45.01f);
        EXPECT_LE(e.y, 0.01f);
        EXPECT_GE(e.z, -45.01f);
        EXPECT_LE(e.z, 45.01f);
    }
    EXPECT_GT(sizes.size(), 100u) << "sizes are drawn afresh for each bubble";
    EXPECT_FALSE(bubbleTemplate->activeSelf()) << "the template stays hidden";
    EXPECT_EQ(bubbleTemplate->localScale(), templateScale);
}

TEST_F(TurretWorld, EachBubbleDrawsANewPitchForTheButtonBetweenPointSixAndOnePointOne) {
    std::set<float> pitches;
    const auto& source = *button->getComponent<pl::AudioSource>();
    engine.frame(0.1f);
    for (int i = 0; i < 200; ++i) {
        turret->ChangePitch(button);
        pitches.insert(source.pitch());
        EXPECT_GE(source.pitch(), 0.6f);
        EXPECT_LE(source.pitch(), 1.1f);
    }
    EXPECT_GT(pitches.size(), 150u);
    turret->ChangePitch(nullptr);  // no source: nothing happens
}

TEST_F(TurretWorld, AColourButtonRecoloursEveryBubbleAlsoTheEarlierOnes) {
    turret->pressed = true;
    run(40, 0.05f);
    const auto before = engine.findAllWithTag("bubble");
    ASSERT_FALSE(before.empty());
    auto& red = engine.createObject("redButton");
    red.addComponent<pl::Image>().color = pl::Color(1, 0, 0, 1);
    ASSERT_TRUE(engine.callOperation(*turret, "BubbleChange", pl::Value(red.ref())));
    for (pl::GameObject* b : before) {
        auto* r = b->getComponent<pl::MeshRenderer>();
        ASSERT_TRUE(r && r->sharedMaterial());
        EXPECT_EQ(r->sharedMaterial()->color(), pl::Color(1, 0, 0, 1));
    }
    run(20, 0.05f);
    for (pl::GameObject* b : engine.findAllWithTag("bubble"))
        EXPECT_EQ(b->getComponent<pl::MeshRenderer>()->sharedMaterial()->color(),
                  pl::Color(1, 0, 0, 1));
}

TEST_F(TurretWorld, ClearRemovesEveryBubbleButNotTheTemplate) {
    turret->DestroyAllBubbles();  // none yet: nothing happens
    engine.frame(0.05f);
    EXPECT_EQ(engine.findAny("bubblePrefab"), bubbleTemplate);
    turret->pressed = true;
    run(30, 0.05f);
    ASSERT_GT(bubbleCount(), 0);
    turret->pressed = false;
    ASSERT_TRUE(turret->call("DestroyAllBubbles"));
    engine.frame(0.05f);
    EXPECT_EQ(bubbleCount(), 0);
    EXPECT_EQ(engine.findAny("bubblePrefab"), bubbleTemplate);
    turret->pressed = true;
    run(30, 0.05f);
    EXPECT_GT(bubbleCount(), 0) << "shooting goes on after a clear";
}
