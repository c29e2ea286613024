// The pace of the play screen in seconds, on the real scene and services: a full push of the
// joystick slides the creature across the floor the screen shows in about two seconds, at 60
// frames a second as at 120, and the plane's scale changes neither the creatures' size nor
// their walking pace.

#include <filesystem>

#include "content/creature_catalogue.h"
#include "tests/scenarios/game/road_world.h"

namespace pellora::test {
namespace {

std::string freshFolder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(dir);
    return dir.string();
}

// The dog opened and dropped, nothing else moving the plane.
void dropTheDog(RoadWorld& w) {
    w.openApp();
    ASSERT_TRUE(w.tap("AnimalsButton"));
    ASSERT_TRUE(w.tap("AnimalButton0"));
    ASSERT_TRUE(w.tap("BirakButton"));
    ASSERT_TRUE(w.shown("Joystick"));
    w.closeAds();
}

// Screen pixels the plane moves across while the stick is held right at its edge and beyond
// for `seconds` at `fps`.
float pushedAcross(RoadWorld& w, float fps, float seconds) {
    pl::Vec2 centre;
    EXPECT_TRUE(pl::UiEvents::screenCentreOf(*w.obj("Joystick"), centre));
    pl::GameObject& plane = *w.engine.findWithTag("selectPlane");
    w.input().feedTouch(5, pl::TouchPhase::Began, centre.x, centre.y);
    w.engine.frame(1 / fps);
    w.input().feedTouch(5, pl::TouchPhase::Moved, centre.x + 2000, centre.y);
    w.engine.frame(1 / fps);
    const pl::Vec3 from = w.camera().worldToScreenPoint(plane.position());
    for (int i = 0; i < static_cast<int>(seconds * fps + 0.5f); ++i)
        w.engine.frame(1 / fps);
    const pl::Vec3 to = w.camera().worldToScreenPoint(plane.position());
    w.input().feedTouch(5, pl::TouchPhase::Ended, centre.x + 2000, centre.y);
    w.engine.frame(1 / fps);
    w.engine.frame(1 / fps);
    return to.x - from.x;
}

TEST(PlayPace, AFullPushCrossesTheFloorInAboutTwoSecondsAtAnyFrameRate) {
    float across60 = 0, across120 = 0;
    {
        RoadWorld w(freshFolder("pace60"));
        dropTheDog(w);
        across60 = pushedAcross(w, 60, 2);
    }
    {
        RoadWorld w(freshFolder("pace120"));
        dropTheDog(w);
        across120 = pushedAcross(w, 120, 2);
    }
    const float width = 1080;
    EXPECT_GT(across60, 0.75f * width) << "slower than the floor in 2 s";
    EXPECT_LT(across60, 1.35f * width) << "faster than the floor in 2 s";
    EXPECT_NEAR(across120, across60, 0.03f * across60) << "the pace follows the frame rate";
}

TEST(PlayPace, TheCreaturesKeepTheirSizeAndTheirWalkingPace) {
    RoadWorld w(freshFolder("pace_walk"));
    dropTheDog(w);
    pl::GameObject& dog = *w.obj("Dog");
    const pl::Vec3 scale = dog.lossyScale();
    EXPECT_NEAR(scale.x, 1, 1e-4f);
    EXPECT_NEAR(scale.y, 1, 1e-4f);

    // The walk's step as the catalogue gives it: 0.5 x stateSpeed / 0.4331099 a second.
    const CreatureCatalogue& cat = w.engine.services().get<CreatureCatalogue>();
    float stateSpeed = 0;
    for (const CreatureEntry& c : cat.creatures)
        if (c.name == "Dog")
            for (const CreatureState& s : c.animator.states)
                if (s.parameter == "walk" && s.audio) stateSpeed = s.audio->stateSpeed * s.speed;
    ASSERT_GT(stateSpeed, 0);
    dog.getComponent<Fish2>()->OtomatikHayvanHareketiniBaslat();
    constexpr float kDt = 1 / 60.0f;
    float fastest = 0;
    for (int i = 0; i < 120; ++i) {
        const pl::Vec3 before = dog.position();
        w.engine.frame(kDt);
        fastest = std::max(fastest, pl::distance(dog.position(), before) / kDt);
    }
    EXPECT_NEAR(fastest, 0.5f * stateSpeed / 0.4331099f, 0.05f * stateSpeed);
}

}  // namespace
}  // namespace pellora::test
