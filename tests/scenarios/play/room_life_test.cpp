// What moves in the play screen's room, on the real scene and services: a ball thrown with the
// ball button bounces away and pops on the floor; a fish swims round the viewer by itself,
// facing its way; the balloon drifts about its place; the feeding buttons start and stop the
// creature's eating.

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/animation/animator.h"
#include "tests/scenarios/game/road_world.h"

namespace pellora::test {
namespace {

std::string freshFolder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(dir);
    return dir.string();
}

struct Room : ::testing::Test {
    // A folder per test: ctest runs this fixture's tests at once, in processes of their own.
    Room()
        : w(freshFolder(std::string("room_life_") +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
    void SetUp() override {
        w.openApp();
        ASSERT_TRUE(w.tap("AnimalsButton"));
        ASSERT_TRUE(w.tap("AnimalButton0"));
        ASSERT_TRUE(w.tap("BirakButton"));
        w.closeAds();
    }
    RoadWorld w;
};

TEST_F(Room, ABallThrownOverTheCreatureBouncesAwayAndPopsOnTheFloor) {
    pl::GameObject& dog = *w.obj("Dog");
    ASSERT_TRUE(w.tap("BallButton"));
    w.frames(1);
    pl::GameObject* ball = nullptr;
    for (pl::GameObject* o : w.engine.rootObjects())
        if (o->name() == "Ball") ball = o;
    ASSERT_TRUE(ball) << "no ball was thrown";
    const pl::Ref<pl::GameObject> ref(ball);
    EXPECT_GT(ball->position().y, dog.position().y + 3) << "it starts above the creature";
    const pl::Vec3 start = ball->position();
    pl::Vec3 last = start;
    const bool popped = w.runUntil(
        [&] {
            if (ref) last = ref->position();
            return !ref;
        },
        8);
    ASSERT_TRUE(popped) << "the ball did not pop on the floor before its 13 s were up";
    EXPECT_GT(last.x - start.x, 0.5f) << "pushed to the right of the screen";
    const float floor = w.engine.findWithTag("rayplane")->position().y;
    EXPECT_LT(last.y, floor + 2) << "it popped where it met the floor";
}

TEST_F(Room, AFishSwimsRoundTheViewerByItselfFacingItsWay) {
    pl::GameObject& fish = *w.obj("FreeFish");
    const pl::Vec3 start = fish.position();
    float nearest = 1e9f, farthest = 0;
    for (int i = 0; i < 180; ++i) {
        w.frames(1);
        const pl::Vec3 p = fish.position();
        const float out = std::sqrt(p.x * p.x + p.z * p.z);
        nearest = std::min(nearest, out);
        farthest = std::max(farthest, out);
    }
    EXPECT_GT(pl::distance(fish.position(), start), 10) << "it swims on its own";
    EXPECT_GT(nearest, 8) << "it keeps away from the viewer";
    EXPECT_LT(farthest, 40) << "it stays in the room";
    const pl::Vec3 before = fish.position();
    w.frames(2);
    const pl::Vec3 way = (fish.position() - before).normalized();
    EXPECT_GT(pl::dot(fish.forward(), way), 0.9f) << "it faces where it swims";
}

TEST_F(Room, TheBalloonDriftsAboutItsPlace) {
    pl::GameObject& balloon = *w.obj("Balloon");
    const pl::Vec3 start = balloon.position();
    float moved = 0;
    for (int i = 0; i < 10; ++i) {
        w.frames(15);
        moved = std::max(moved, pl::distance(balloon.position(), start));
        EXPECT_LE(pl::distance(balloon.position(), start), 5 * std::sqrt(3.0f) + 0.01f);
    }
    EXPECT_GT(moved, 0.2f);
}

TEST_F(Room, TheFeedingButtonsStartAndStopTheCreaturesEating) {
    pl::Animator& anim = *w.obj("Dog")->child(0)->getComponent<pl::Animator>();
    w.obj("Dog")->getComponent<Fish2>()->OtomatikHayvanHareketiniBaslat();
    ASSERT_TRUE(anim.getBool("walk"));
    ASSERT_TRUE(w.tap("EatButton"));
    EXPECT_TRUE(anim.getBool("eat"));
    EXPECT_FALSE(anim.getBool("walk")) << "eating stops the walk";
    EXPECT_TRUE(w.logs.has("Parameter Name: walk"));
    ASSERT_TRUE(w.tap("StopEatingButton"));
    EXPECT_FALSE(anim.getBool("eat"));
}

}  // namespace
}  // namespace pellora::test
