// The pending points as a child meets them, on the real scene and services: the last of the
// creature's jewels collected brings the win picture, which counts 10 points a jewel up and
// offers its buttons with nothing over them; "Collect" counts them into the total, and the
// doubling by a rewarded ad counts twice as many.

#include <algorithm>
#include <filesystem>

#include "game/NumberCounter.h"
#include "tests/scenarios/game/road_world.h"

namespace pellora::test {
namespace {

std::string freshFolder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(dir);
    return dir.string();
}

// Every jewel the dropped creature can collect is brought to it; it collects them all in its
// next steps. Returns how many there were.
int collectAllJewels(RoadWorld& w, pl::GameObject& creature) {
    auto* mover = creature.getComponent<Fish2>();
    int n = 0;
    for (const auto& jewel : mover->jewelArr)
        if (jewel) {
            jewel->setPosition(creature.position());
            ++n;
        }
    EXPECT_TRUE(w.runUntil(
        [&] {
            return std::none_of(mover->jewelArr.begin(), mover->jewelArr.end(),
                                [](const pl::Ref<pl::GameObject>& j) { return bool(j); });
        },
        3));
    return n;
}

// Opens the creature of `button`, drops it and sets it walking.
pl::GameObject& openAndDrop(RoadWorld& w, const char* button, const char* name) {
    EXPECT_TRUE(w.tap("AnimalsButton"));
    EXPECT_TRUE(w.tap(button));
    EXPECT_TRUE(w.tap("BirakButton"));
    pl::GameObject& creature = *w.obj(name);
    creature.getComponent<Fish2>()->OtomatikHayvanHareketiniBaslat();
    w.frames(2);
    return creature;
}

TEST(PendingPoints, TheLastJewelBringsTheWinPictureAndCollectCountsItIn) {
    RoadWorld w(freshFolder("pending_collect"));
    w.openApp();
    pl::GameObject& dog = openAndDrop(w, "AnimalButton0", "Dog");
    EXPECT_FALSE(w.shown("WinPanel"));
    const int n = collectAllJewels(w, dog);
    ASSERT_GE(n, 5);
    ASSERT_TRUE(w.runUntil([&] { return w.shown("GetCoinButton"); }, 5))
        << "the first counter offers the collect button when done";
    EXPECT_TRUE(w.shown("WinPanel"));
    EXPECT_EQ(w.text("PendingPoints"), std::to_string(10 * n));
    EXPECT_EQ(w.screen().puan, 10 * n);
    EXPECT_EQ(w.shown("GetCoinX2Button"), w.rewardedReady());

    const int before = w.screen().toplamPuan;
    ASSERT_TRUE(w.tap("GetCoinButton")) << "something lies over the collect button";
    ASSERT_TRUE(w.runUntil([&] { return !w.shown("WinPanel"); }, 5));
    EXPECT_EQ(w.screen().toplamPuan, before + 10 * n);
    EXPECT_EQ(w.prefs().getInt("toplamPuan", -1), before + 10 * n);
    EXPECT_EQ(w.text("CoinText"), std::to_string(before + 10 * n));
    EXPECT_EQ(w.screen().puan, 0);
}

TEST(PendingPoints, ARewardedAdDoublesThemAndATapOnThePictureSendsNoCreature) {
    RoadWorld w(freshFolder("pending_double"));
    w.openApp();
    pl::GameObject& dog = openAndDrop(w, "AnimalButton0", "Dog");
    const int n = collectAllJewels(w, dog);
    ASSERT_TRUE(w.runUntil([&] { return w.shown("GetCoinButton"); }, 5));
    ASSERT_TRUE(w.runUntil([&] { return w.rewardedReady(); }, 10));
    // The counter offers the doubling only with an ad ready: start it again to see it offered.
    if (!w.shown("GetCoinX2Button")) {
        w.screen().getCoinX2BtnObj->setActive(false);
        w.engine.findWithTag("sceneObj")->getComponent<NumberCounter>()->ButonlariAc();
    }
    ASSERT_TRUE(w.shown("GetCoinX2Button"));

    // A touch on the picture is the picture's: the creature is not sent under it.
    w.obj("ok")->setActive(false);
    pl::Vec2 at;
    ASSERT_TRUE(pl::UiEvents::screenCentreOf(*w.obj("PendingPoints"), at));
    w.touchAt(at);
    EXPECT_FALSE(w.shown("ok"));

    const int before = w.screen().toplamPuan;
    ASSERT_TRUE(w.tap("GetCoinX2Button")) << "something lies over the doubling button";
    ASSERT_TRUE(w.runUntil([&] { return !w.shown("WinPanel"); }, 20));
    EXPECT_EQ(w.screen().toplamPuan, before + 20 * n);
    EXPECT_EQ(w.prefs().getInt("toplamPuan", -1), before + 20 * n);
}

}  // namespace
}  // namespace pellora::test
